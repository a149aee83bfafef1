#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/Engine.h"

int main(int argc, char** argv) {
  CLI::App app{"Makeover"};
  bool headless = false;
  double seconds = 0;
  app.add_flag("--headless", headless);
  app.add_option("--seconds", seconds);
  CLI11_PARSE(app, argc, argv);
  mk::Engine engine;
  engine.RunSeconds(seconds);
  std::printf("ran %llu frames\n", static_cast<unsigned long long>(engine.time().frameCount));
  return 0;
}
