// SPDX-License-Identifier: GPL-3.0-or-later
// Runs start-up programs in turn, one after the other, round after round, so that every
// program meets the same machine state, and prints each one's median CPU time (user and
// system, as the kernel accounts the child) and wall time, and its ratio to the first program:
//   startup_alternate ROUNDS WARMUP yardstick program...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Times {
    double cpuMs;
    double wallMs;
};

double ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// One run of the program with its output thrown away; exits the benchmark if it fails, so that
// a broken program never reads as a fast one.
Times runOnce(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(126);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(2);
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    return {ms(usage.ru_utime) + ms(usage.ru_stime), wall.count()};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ROUNDS WARMUP yardstick program...\n", argv[0]);
        return 1;
    }
    const int rounds = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const int programs = argc - 3;
    if (rounds < 1 || warmup < 0) {
        std::fprintf(stderr, "ROUNDS must be at least 1 and WARMUP at least 0\n");
        return 1;
    }
    std::vector<std::vector<double>> cpu(programs), wall(programs);
    for (int r = 0; r < warmup + rounds; ++r)
        for (int p = 0; p < programs; ++p) {
            const Times t = runOnce(argv[3 + p]);
            if (r < warmup) continue;
            cpu[p].push_back(t.cpuMs);
            wall[p].push_back(t.wallMs);
        }
    const double cpu0 = median(cpu[0]);
    const double wall0 = median(wall[0]);
    std::printf("%-20s %10s %8s %10s %8s\n", "program", "CPU ms", "ratio", "wall ms", "ratio");
    for (int p = 0; p < programs; ++p) {
        const std::string name = argv[3 + p];
        const double c = median(cpu[p]);
        const double w = median(wall[p]);
        std::printf("%-20s %10.2f %8.2f %10.2f %8.2f\n",
                    name.substr(name.find_last_of('/') + 1).c_str(), c, c / cpu0, w, w / wall0);
    }
    return 0;
}
