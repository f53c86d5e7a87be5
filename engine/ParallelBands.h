// A few worker threads that, with the calling thread, run one job over numbered bands: the rows of a picture
// drawn side by side on several cores.
//
// - run() returns once every band of its job has run, each exactly once, on one of the threads.
// - The caller works too and takes whatever bands the workers have not yet claimed, so a worker that wakes
//   late (a busy machine) slows a job by one band at most.
// - Workers sleep between jobs, after a short spin that catches a job following at once; a job wakes only
//   as many as it asks for, as each one woken costs a few tens of microseconds of a core; no job allocates.
//   Without threads (the browser build) or with one thread, the caller runs every band.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace nf {

class ParallelBands {
public:
    // threads counts the caller: 1 runs everything on it.
    explicit ParallelBands(int threads);
    ~ParallelBands();
    ParallelBands(const ParallelBands&) = delete;
    ParallelBands& operator=(const ParallelBands&) = delete;

    // As many threads as are worth it here: the cores this process may run on, at most eight.
    static int threadsHere();
    int threads() const { return int(workers_.size()) + 1; }

    using Job = void (*)(void* context, int band);
    // Bands 0 .. bands - 1, shared with at most `helpers` workers woken for them (and any still awake from the
    // job before); with none, or more than maxShared bands, the caller runs them alone.
    void run(int bands, Job job, void* context, int helpers = maxShared);
    static constexpr int maxShared = 0xffff;

private:
    void work();
    // Claims the next band of the job of this generation and runs it; false when there is none left.
    bool runOne(std::uint32_t generation);

    // The job's generation, next band and band count in one word, so that a claim is one exchange and a
    // late worker can never claim a band of a job that has already ended.
    std::atomic<std::uint64_t> claims_{0};
    std::atomic<std::uint32_t> generation_{0};  // what sleeping workers wait on
    std::atomic<int> done_{0};
    std::atomic<Job> job_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

}  // namespace nf
