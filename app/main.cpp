// The game, headless: boots the framework, runs the frames asked for, quits.
#include <string>
#include <vector>

#include "app/game_main.h"

int main(int argc, char** argv) { return RunGame(std::vector<std::string>(argv + 1, argv + argc)); }
