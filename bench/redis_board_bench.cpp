// What a shared leaderboard of many devices costs on the server: the memory of one board's
// sorted set and the time of the reads a game makes of it, against a redis-server of the
// bench's own (no persistence, 127.0.0.1, a free port).
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/common/ResultsFile.h"
#include "bench/common/SampleStats.h"
#include "tests/engine/services/RedisTestServer.h"

namespace {

using kestrel::bench::ResultsFile;
using kestrel::bench::SampleStats;

// Two 64-bit draws, each padded to 16 hex digits, give ids of one fixed length, so the memory per
// device does not vary with the length of the ids.
std::string DeviceId(std::mt19937_64& random) {
  // 32 digits and the closing null.
  char text[33];
  std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

// Microseconds per call of `command`, one round trip each, as a client on the same machine.
template <typename... Args>
SampleStats TimeCalls(engine::RedisTestServer& server, int calls, const char* command,
                      Args... args) {
  std::vector<double> samples;
  for (int i = 0; i < calls; ++i) {
    const auto start = std::chrono::steady_clock::now();
    // The two clock readings enclose only the call; storing the sample and releasing the reply
    // fall outside the measured time.
    auto reply = server.Command(command, args...);
    const auto end = std::chrono::steady_clock::now();
    // A missing reply ends the sampling early, so the result may hold fewer samples than `calls`;
    // the report therefore prints the count from the stats.
    if (!reply) break;
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  return SampleStats::Of(samples);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Cost of a shared leaderboard board on redis"};
  int devices = 1000000;
  int calls = 2000;
  std::string results;
  // The lower bound of 1 matters later: the fill then runs at least one batch, which sets `probe`,
  // and the bytes per device never divide by zero.
  cli.add_option("--devices", devices, "Members of the board")->check(CLI::Range(1, 50000000));
  cli.add_option("--calls", calls, "Timed calls per read")->check(CLI::Range(1, 1000000));
  cli.add_option("--results", results, "Append figures to this file");
  CLI11_PARSE(cli, argc, argv);

  engine::RedisTestServer server;
  if (!server.Command("PING")) {
    std::fprintf(stderr, "redis_board_bench: redis-server did not start\n");
    return 1;
  }
  // A fixed seed gives the same ids and scores on every run of one build, so runs can be compared.
  std::mt19937_64 random(42);
  std::uniform_int_distribution<long long> score(0, 5000000);
  std::string probe;
  // The fill time includes making the ids, scores and word lists, not just the server's share.
  const auto fillStart = std::chrono::steady_clock::now();
  for (int done = 0; done < devices;) {
    // The last batch takes what is left: 2500 devices go in as 1000, 1000 and 500.
    const int batch = std::min(1000, devices - done);
    std::vector<std::string> words = {"ZADD", "kestrel:board:highscore", "GT"};
    for (int i = 0; i < batch; ++i) {
      words.push_back(std::to_string(score(random)));
      words.push_back(DeviceId(random));
    }
    // Words go in as score then member, so the last one is a device id. Keeping it from the first
    // batch gives the rank and submit timings a member that is on the board.
    if (probe.empty()) probe = words.back();
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    // The pointers refer into the strings of `words`, so they are taken only once that list is
    // complete; adding a word afterwards could move the strings.
    for (const auto& word : words) {
      argv.push_back(word.data());
      lengths.push_back(word.size());
    }
    server.CommandArgv(argv, lengths);
    done += batch;
  }
  const double fillSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - fillStart).count();

  // SAMPLES 0 makes redis measure every element instead of estimating from a few.
  auto usage = server.Command("MEMORY USAGE kestrel:board:highscore SAMPLES 0");
  const double bytes = usage ? static_cast<double>(usage->integer) : 0.0;
  const auto top10 = TimeCalls(server, calls, "ZREVRANGE kestrel:board:highscore 0 9 WITHSCORES");
  const auto top100 = TimeCalls(server, calls, "ZREVRANGE kestrel:board:highscore 0 99 WITHSCORES");
  const auto rank = TimeCalls(server, calls, "ZREVRANK kestrel:board:highscore %s", probe.c_str());
  // Timed last because it may change the board: GT raises the probe's score to 4000000 on the
  // first call if it was lower, and the later calls find nothing to raise.
  const auto submit =
      TimeCalls(server, calls, "ZADD kestrel:board:highscore GT 4000000 %s", probe.c_str());

  const ResultsFile out(results);
  const std::string board = "redis board of " + std::to_string(devices) + " devices";
  // As an example, 104857600 bytes for 1000000 devices is 100 MiB, or about 105 B for each.
  out.Add(board + ": sorted set memory", ResultsFile::Number(bytes / (1024.0 * 1024.0), 1, "MiB") +
                                             " (" + ResultsFile::Number(bytes / devices, 0, "B") +
                                             " per device)");
  out.Add(board + ": filled by ZADD GT in batches of 1000",
          ResultsFile::Number(fillSeconds, 2, "s"));
  auto add = [&](const std::string& what, const SampleStats& stats) {
    out.Add(board + ": " + what + ", median of " + std::to_string(stats.count) + " round trips",
            ResultsFile::Number(stats.median, 1, "µs") + " (max " +
                ResultsFile::Number(stats.max, 0, "µs") + ")");
  };
  add("ZREVRANGE top 10 WITHSCORES", top10);
  add("ZREVRANGE top 100 WITHSCORES", top100);
  add("ZREVRANK of one device", rank);
  add("ZADD GT of one score", submit);
  return 0;
}
