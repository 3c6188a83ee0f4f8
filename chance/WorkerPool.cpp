// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace nestwise::chance {

namespace {

// A queue of tasks and the threads that take them; the threads are told to stop and joined when
// the process ends.
class WorkerPool {
public:
    ~WorkerPool() {
        {
            // The flag is set under the mutex; otherwise the change could fall between a worker's
            // test and its sleep, and that worker would miss the notify and never be joined.
            std::lock_guard lock(m_mx);
            m_stopping = true;
        }
        m_cv.notify_all();
        for (auto& t : m_threads)
            t.join();
    }

    void run(int copies, const std::function<void()>& task) {
        {
            std::lock_guard lock(m_mx);
            for (int i = 0; i < copies; ++i)
                m_tasks.push_back(task);
            // The count is of all threads started so far: after a call for 8, a call for 4 starts
            // none and a call for 10 starts two.
            while (m_threads.size() < static_cast<std::size_t>(copies))
                m_threads.emplace_back([this] { serve(); });
        }
        m_cv.notify_all();
    }

private:
    void serve() {
        std::unique_lock lock(m_mx);
        for (;;) {
            m_cv.wait(lock, [&] { return m_stopping || !m_tasks.empty(); });
            // Awake with an empty queue means stopping; tasks still queued at the end are run
            // first.
            if (m_tasks.empty()) return;
            const std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            // The lock is released while the task runs, so that other workers can take theirs
            // meanwhile.
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex m_mx;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace

void runOnPool(int copies, const std::function<void()>& task) {
    static WorkerPool pool;
    pool.run(copies, task);
}

} // namespace nestwise::chance
