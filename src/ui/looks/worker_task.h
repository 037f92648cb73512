#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One piece of work handed to the worker pool: it runs once, unless it is called off before it
// starts. Its own lock and wait condition, not the pool's, so the thread checker sees the order
// (Qt's own locks are not instrumented). What the work captures is handed over under a standard
// lock that the worker takes before it reads anything, for the same reason.
class WorkerTask {
public:
    // Queues `work` on the global pool.
    static std::shared_ptr<WorkerTask> start(std::function<void()> work);

    // Main thread: true when the work had not started and now never will.
    bool call_off();
    // Main thread: until the work ended or was called off. Never runs queued work here.
    void wait();
    // The work ended or was called off.
    bool finished();
    // Main thread: calls off every task not yet started and waits for those running. Waiting on
    // a queued task would run it here, on the main thread.
    static void settle(const std::vector<std::shared_ptr<WorkerTask>>& tasks);

private:
    enum Phase { QUEUED, RUNNING, DONE, CALLED_OFF };
    bool _begin();
    void _end();

    std::mutex _lock;
    std::condition_variable _ended;
    Phase _phase = QUEUED;
};
