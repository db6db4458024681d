// The fuzz targets' own main when libFuzzer is not linked in (GCC builds, or
// ROTORBUS_FUZZ off): runs every seed file, then the number of cases asked
// for, each a seed changed by a few random edits (bytes flipped, inserted,
// deleted, repeated, spliced from another seed, or a token known to break
// parsers: 1e999, 2^63, NUL, a lone quote, deep brackets, long runs).
// Deterministic: the same -seed gives the same cases, so "case N" in a
// failure report can be replayed with -only=N (written to case-N.bin).
//
//   fuzz_target [-runs=N] [-seed=S] [-max_len=L] [-timeout=SECONDS] [-only=N] FILE_OR_FOLDER...
//
// A case that crashes, trips a sanitizer or runs past the timeout stops the
// run with its number; a clean run prints how many cases ran.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

volatile sig_atomic_t currentCase = -1;

void Report(int signal) {
  char line[128];
  int n = std::snprintf(line, sizeof line, "fuzz driver: case %d %s; replay it with -only=%d\n",
                        static_cast<int>(currentCase), signal == SIGALRM ? "ran past the timeout" : "crashed",
                        static_cast<int>(currentCase));
  if (n > 0) (void)!write(2, line, static_cast<size_t>(n));
  ::signal(signal, SIG_DFL);
  raise(signal);
}

std::vector<std::string> ReadSeeds(const std::vector<std::string>& paths) {
  std::vector<std::string> seeds;
  auto add = [&](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const std::string& p : paths) {
    if (std::filesystem::is_directory(p)) {
      std::vector<std::filesystem::path> files;
      for (auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (auto& f : files) add(f);
    } else {
      add(p);
    }
  }
  if (seeds.empty()) seeds.emplace_back();
  return seeds;
}

const char* const kTokens[] = {"1e999",
                               "-1e999",
                               "9223372036854775808",
                               "18446744073709551616",
                               "-2147483649",
                               "2147483647",
                               "0",
                               "-0",
                               "1e-400",
                               "NaN",
                               "null",
                               "true",
                               "\"",
                               "\\",
                               "\\u0000",
                               "\\ud800",
                               "[",
                               "]",
                               "{",
                               "}",
                               ",",
                               ":",
                               "\n",
                               "\r\n",
                               "\t",
                               "#",
                               " at ",
                               " press ",
                               " axis ",
                               " click ",
                               "--",
                               "=",
                               "\xff",
                               "\xc3",
                               "\xe2\x82",
                               "\x00",
                               "\x7f"};

class Mutator {
 public:
  Mutator(uint64_t seed, const std::vector<std::string>& seeds, size_t maxLen)
      : rng_(seed), seeds_(seeds), maxLen_(maxLen) {}

  std::string Next() {
    std::string s = seeds_[Pick(seeds_.size())];
    int edits = 1 + static_cast<int>(Pick(8));
    for (int i = 0; i < edits; ++i) Edit(s);
    if (s.size() > maxLen_) s.resize(maxLen_);
    return s;
  }

 private:
  size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  void Edit(std::string& s) {
    size_t at = Pick(s.size() + 1);
    switch (Pick(8)) {
      case 0:
        if (!s.empty()) s[Pick(s.size())] ^= static_cast<char>(1u << Pick(8));
        break;
      case 1:
        if (!s.empty()) s[Pick(s.size())] = static_cast<char>(Pick(256));
        break;
      case 2: s.insert(at, 1, static_cast<char>(Pick(256))); break;
      case 3: s.erase(at, Pick(std::min<size_t>(s.size() - std::min(at, s.size()) + 1, 64))); break;
      case 4: {  // repeat a piece, a few times or very many
        size_t len = 1 + Pick(std::min<size_t>(s.size() - std::min(at, s.size()) + 1, 32));
        std::string piece = s.substr(std::min(at, s.size()), len);
        size_t times = Pick(4) == 0 ? 1 + Pick(5000) : 1 + Pick(4);
        std::string run;
        for (size_t t = 0; t < times && run.size() < maxLen_; ++t) run += piece;
        s.insert(std::min(at, s.size()), run);
        break;
      }
      case 5: {
        const char* token = kTokens[Pick(std::size(kTokens))];
        s.insert(at, token, std::max<size_t>(1, std::strlen(token)));
        break;
      }
      case 6: {  // a number where a number was
        size_t digit = s.find_first_of("0123456789", at);
        if (digit == std::string::npos) break;
        size_t end = s.find_first_not_of("0123456789.eE+-", digit);
        s.replace(digit, (end == std::string::npos ? s.size() : end) - digit, kTokens[Pick(10)]);
        break;
      }
      default: {  // splice a piece of another seed
        const std::string& other = seeds_[Pick(seeds_.size())];
        size_t from = Pick(other.size() + 1), len = Pick(256);
        s.insert(std::min(at, s.size()), other.substr(std::min(from, other.size()), len));
      }
    }
  }

  std::mt19937_64 rng_;
  const std::vector<std::string>& seeds_;
  size_t maxLen_;
};

long Flag(const std::string& arg, const char* name, long fallback) {
  std::string prefix = std::string("-") + name + "=";
  return arg.rfind(prefix, 0) == 0 ? std::atol(arg.c_str() + prefix.size()) : fallback;
}

void Run(const std::string& input, int number, int timeout) {
  currentCase = number;
  alarm(static_cast<unsigned>(timeout));
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  alarm(0);
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000, seed = 1, maxLen = 1 << 20, timeout = 10, only = -1;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a[0] != '-') {
      paths.push_back(a);
      continue;
    }
    runs = Flag(a, "runs", runs);
    seed = Flag(a, "seed", seed);
    maxLen = Flag(a, "max_len", maxLen);
    timeout = Flag(a, "timeout", timeout);
    only = Flag(a, "only", only);
  }
  for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGALRM}) signal(s, Report);

  std::vector<std::string> seeds = ReadSeeds(paths);
  // Case numbers: the seeds first, then the mutated cases.
  Mutator mutate(static_cast<uint64_t>(seed), seeds, static_cast<size_t>(maxLen));
  long total = static_cast<long>(seeds.size()) + runs;
  for (long n = 0; n < total; ++n) {
    std::string input = n < static_cast<long>(seeds.size()) ? seeds[static_cast<size_t>(n)] : mutate.Next();
    if (only >= 0 && n != only) continue;
    if (only >= 0) std::ofstream("case-" + std::to_string(n) + ".bin", std::ios::binary) << input;
    Run(input, static_cast<int>(n), static_cast<int>(timeout));
  }
  std::printf("fuzz driver: %ld cases (%zu seeds, %ld mutated), no failure\n", only >= 0 ? 1 : total, seeds.size(),
              runs);
  return 0;
}
