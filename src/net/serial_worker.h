#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread of its own that runs the jobs given to it one after another, in the order given.
// Jobs pass through a standard lock and wait condition, so everything a job was given before it
// was queued plainly comes before it runs, to a race checker too. Going, it runs what is still
// queued and then ends its thread.
class SerialWorker {
public:
    SerialWorker() = default;
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void start(std::function<void()> job);

private:
    void _run();

    std::mutex _lock;
    std::condition_variable _queued;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::thread _thread; // started with the first job
};
