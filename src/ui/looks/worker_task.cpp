/*
 * Runs a piece of work once on the global thread pool, or never if it is called off first. The
 * phase, guarded by the task's lock, decides: _begin() and call_off() both need QUEUED, so
 * whichever takes the lock first wins. The pool's closure shares ownership of the task, so it
 * outlives a caller that drops it.
 */
#include "ui/looks/worker_task.h"

#include <QThreadPool>

namespace {
std::mutex& handover()
{
    static std::mutex lock;
    return lock;
}
}

std::shared_ptr<WorkerTask> WorkerTask::start(std::function<void()> work)
{
    auto task = std::make_shared<WorkerTask>();
    const std::lock_guard<std::mutex> queued(handover());
    QThreadPool::globalInstance()->start([task, work = std::move(work)] {
        { const std::lock_guard<std::mutex> taken(handover()); }
        if (!task->_begin())
            return;
        work();
        task->_end();
    });
    return task;
}

bool WorkerTask::_begin()
{
    const std::lock_guard<std::mutex> hold(_lock);
    if (_phase != QUEUED)
        return false;
    _phase = RUNNING;
    return true;
}

void WorkerTask::_end()
{
    {
        const std::lock_guard<std::mutex> hold(_lock);
        _phase = DONE;
    }
    _ended.notify_all();
}

bool WorkerTask::call_off()
{
    const std::lock_guard<std::mutex> hold(_lock);
    if (_phase != QUEUED)
        return false;
    _phase = CALLED_OFF;
    return true;
}

void WorkerTask::settle(const std::vector<std::shared_ptr<WorkerTask>>& tasks)
{
    for (const std::shared_ptr<WorkerTask>& task : tasks) {
        // call_off() also fails for a task that has ended or was already called off; wait() then
        // returns at once.
        if (task && !task->call_off())
            task->wait();
    }
}

void WorkerTask::wait()
{
    std::unique_lock<std::mutex> hold(_lock);
    _ended.wait(hold, [this] { return _phase == DONE || _phase == CALLED_OFF; });
}

bool WorkerTask::finished()
{
    const std::lock_guard<std::mutex> hold(_lock);
    return _phase == DONE || _phase == CALLED_OFF;
}
