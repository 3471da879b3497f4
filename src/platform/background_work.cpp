/*
 * Starts each piece of work on a new thread held in a function-local static, whose destructor
 * joins them at program exit; finished threads stay in the list until then.
 */
#include "platform/background_work.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

class BackgroundThreads {
  public:
    ~BackgroundThreads() {
        // Destroying a std::thread that is still joinable ends the program, so each is joined
        // before the vector goes.
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    bool Add(const std::function<void()>& work) {
        std::lock_guard lock(mutex_);
        try {
            threads_.emplace_back(work);  // a copy: `work` stays whole if no thread starts
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace

void RunInBackground(std::function<void()> work) {
    static BackgroundThreads threads;
    if (!threads.Add(work)) {
        work();
    }
}

}  // namespace platform
