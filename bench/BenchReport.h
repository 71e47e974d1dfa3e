#pragma once

// A console report that also keeps each run's figures, for the summary lines a program prints
// after its runs (a ratio of two runs, a cost per item across sizes).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        std::string args;  // "1000", or empty
        double realNs = 0;  // per iteration
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            Figure f{r.run_name.args, r.GetAdjustedRealTime() * Scale(r.time_unit), {}};
            for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
            figures[r.run_name.function_name].push_back(f);
        }
    }

    // The real time of `name`'s first run, in ns; 0 when it did not run.
    double RealNs(const std::string& name) const {
        auto it = figures.find(name);
        return it == figures.end() || it->second.empty() ? 0 : it->second.front().realNs;
    }

    std::map<std::string, std::vector<Figure>> figures;  // by benchmark, in the order they ran

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        default: return 1e9;
        }
    }
};
