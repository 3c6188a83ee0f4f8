// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worker threads that live for the whole process, so that a run's phases (its sample, its passes
// over the trials, its selection, a guardrail search's counts) hand work to threads already
// started instead of starting and joining a set of threads each time. Shorter runs and more
// cores make that fixed cost count. Several runs may share the pool at once: their tasks queue
// and each run waits only for its own.
#include <cstddef>
#include <functional>

namespace nestwise::chance {

// Runs task() `copies` times on the pool's threads (started on first need, up to the largest
// count asked for) and returns at once; the caller waits for the tasks itself.
void runOnPool(int copies, const std::function<void()>& task);

} // namespace nestwise::chance
