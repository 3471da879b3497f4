// Work moved off the way to the window: it runs on a thread of its own and fills a
// function-local static, whose first user waits for it as the language guarantees for such
// statics. The process joins every such thread when it ends, so exit never cuts one short.
#pragma once

#include <functional>

namespace platform {

// Runs `work` on a thread of its own; on the caller when no thread can be made.
void RunInBackground(std::function<void()> work);

}  // namespace platform
