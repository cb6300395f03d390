// Entry point of the benchmarks. The player prints its console lines on the
// per-cycle path; they go to /dev/null (as when a player's output is
// discarded), while the table goes to the original standard output.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <streambuf>

#include "bench_setup.h"

namespace {

// A stream buffer writing straight to a file descriptor.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd) : fd_(fd) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    const char ch = static_cast<char>(c);
    return write(fd_, &ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      const ssize_t w = write(fd_, s + done, static_cast<size_t>(n - done));
      if (w <= 0) break;
      done += w;
    }
    return done;
  }

 private:
  int fd_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RegisterAll();

  std::cout.flush();
  const int table = dup(STDOUT_FILENO);
  const int devnull = open("/dev/null", O_WRONLY);
  if (table < 0 || devnull < 0 || dup2(devnull, STDOUT_FILENO) < 0) {
    std::cerr << "cannot redirect the player's output\n";
    return 1;
  }
  close(devnull);

  FdBuf buf(table);
  std::ostream out(&buf);
  benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&out);
  reporter.SetErrorStream(&out);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  out.flush();
  benchmark::Shutdown();
  return 0;
}
