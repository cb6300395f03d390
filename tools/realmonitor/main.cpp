// realmonitor: prints what the real simulation server's monitor stream says,
// one JSON line per frame.
//
//   realmonitor --port=M [--host=H] [--out=FILE] [--duration=S] [--until-gameover]
//               [--send=COMMAND ...] [--raw=FILE]
//
// --duration: stop after S wall seconds. --until-gameover: stop after the
// first frame in GameOver. --send: trainer commands sent, in order, once the
// first frame has arrived. --raw: every byte received, as received.
// Exit status: 0 when the stream ended or a limit was reached, 1 when the
// server could not be reached or the stream was damaged beyond reading,
// 2 for a bad command line.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <vector>

#include "monitor/client.h"
#include "monitor/truth_json.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

bool Value(const char* arg, const char* name, std::string& value) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = arg + n + 1;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: realmonitor --port=M [--host=H] [--out=FILE] [--duration=S] [--until-gameover]\n"
               "                   [--send=COMMAND ...] [--raw=FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  std::string outPath;
  std::string rawPath;
  std::vector<std::string> commands;
  int port = 0;
  double duration = -1;
  bool untilGameOver = false;
  for (int i = 1; i < argc; ++i) {
    std::string v;
    if (Value(argv[i], "--port", v)) {
      port = std::atoi(v.c_str());
    } else if (Value(argv[i], "--host", v)) {
      host = v;
    } else if (Value(argv[i], "--out", v)) {
      outPath = v;
    } else if (Value(argv[i], "--raw", v)) {
      rawPath = v;
    } else if (Value(argv[i], "--duration", v)) {
      duration = std::atof(v.c_str());
    } else if (Value(argv[i], "--send", v)) {
      commands.push_back(v);
    } else if (std::strcmp(argv[i], "--until-gameover") == 0) {
      untilGameOver = true;
    } else {
      return Usage();
    }
  }
  if (port <= 0 || port > 65535) return Usage();

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  std::FILE* out = stdout;
  if (!outPath.empty() && (out = std::fopen(outPath.c_str(), "w")) == nullptr) {
    std::fprintf(stderr, "realmonitor: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::FILE* raw = nullptr;
  if (!rawPath.empty() && (raw = std::fopen(rawPath.c_str(), "wb")) == nullptr) {
    std::fprintf(stderr, "realmonitor: cannot write %s\n", rawPath.c_str());
    return 1;
  }

  realmonitor::MonitorClient client;
  if (!client.Connect(host, port, 10)) {
    std::fprintf(stderr, "realmonitor: %s\n", client.Error().c_str());
    return 1;
  }
  client.RecordTo(raw);
  const auto start = std::chrono::steady_clock::now();
  auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

  realmonitor::Truth truth;
  bool sent = false;
  int status = 0;
  while (!gStop) {
    double wait = 0.5;
    if (duration >= 0) {
      const double left = duration - wall();
      if (left <= 0) break;
      if (left < wait) wait = left;
    }
    const auto got = client.Next(truth, wait);
    if (got == realmonitor::MonitorClient::Status::kTimeout) continue;
    if (got == realmonitor::MonitorClient::Status::kClosed) break;
    if (got == realmonitor::MonitorClient::Status::kError) {
      std::fprintf(stderr, "realmonitor: damaged frame: %s\n", client.Error().c_str());
      if (client.StreamDamaged()) {
        status = 1;
        break;
      }
      continue;
    }
    const std::string line = realmonitor::TruthJson(truth, wall());
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
    if (!sent) {
      sent = true;
      for (const std::string& c : commands)
        if (!client.Send(c)) std::fprintf(stderr, "realmonitor: could not send %s\n", c.c_str());
    }
    if (untilGameOver && truth.playMode == "GameOver") break;
  }
  if (raw != nullptr) std::fclose(raw);
  if (out != stdout) std::fclose(out);
  return status;
}
