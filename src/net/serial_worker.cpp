/*
 * Runs queued jobs on one thread that sleeps on a condition variable while the queue is empty; one
 * mutex guards the queue and the stop flag.
 */
#include "net/serial_worker.h"

SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard<std::mutex> stopping(_lock);
        _stopping = true;
    }
    _queued.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void SerialWorker::start(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> queueing(_lock);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable())
            _thread = std::thread([this] { _run(); });
    }
    _queued.notify_one();
}

void SerialWorker::_run()
{
    std::unique_lock<std::mutex> waiting(_lock);
    while (true) {
        _queued.wait(waiting, [this] { return _stopping || !_jobs.empty(); });
        // Stopping alone does not end the loop, only an empty queue does, so jobs queued before
        // destruction still run.
        if (_jobs.empty())
            return;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        // Unlocked while the job runs, so start() can queue more meanwhile, even from the job
        // itself.
        waiting.unlock();
        job();
        job = nullptr; // what it held is let go here, before the next job
        waiting.lock();
    }
}
