// The measuring half of scripts/bench.
#include <fmt/format.h>

#include <cstdio>

#include "Desktop.h"
#include "Measurements.h"
#include "Platform/Computer.h"

namespace {

using namespace qel::bench;
using Arguments = std::vector<std::string>;
using std::stoi;

struct Command {
  std::string name;
  Arguments parameters;
  void (*run)(const Arguments&);
};

const Command commands[] = {
    {"stream",
     {"SHARED_DISPLAY", "VIEWING_DISPLAY", "SECONDS", "FPS"},
     [](const Arguments& a) { measureStream(a[0], a[1], stoi(a[2]), stoi(a[3])); }},
    {"first-picture",
     {"SHARED_DISPLAY", "VIEWING_DISPLAY"},
     [](const Arguments& a) { measureFirstPicture(a[0], a[1]); }},
    {"page",
     {"DISPLAY", "SECONDS", "FPS"},
     [](const Arguments& a) { showPage(a[0], stoi(a[1]), stoi(a[2])); }},
    {"floor",
     {"WIDTH", "HEIGHT", "MBIT_PER_S"},
     [](const Arguments& a) {
       measureFloor({stoi(a[0]), stoi(a[1])}, stoi(a[2]));
     }},
    {"engines", {"DISPLAY", "MBIT_PER_S"}, [](const Arguments& a) { measureEngines(a[0], stoi(a[1])); }},
    {"full-screen",
     {"DISPLAY", "WINDOW"},
     [](const Arguments& a) { makeFullScreen(a[0], std::stoul(a[1])); }},
};

int run(const Arguments& words) {
  for (const Command& command : commands) {
    if (words.size() != 1 + command.parameters.size() || words[0] != command.name) continue;
    command.run({words.begin() + 1, words.end()});
    return 0;
  }
  for (const Command& command : commands)
    fmt::print(stderr, "usage: qel-meter {} {}\n", command.name, fmt::join(command.parameters, " "));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    qel::endProcess(run({argv + 1, argv + argc}));
  } catch (const std::exception& error) {
    fmt::print(stderr, "qel-meter: {}\n", error.what());
    qel::endProcess(1);
  }
}
