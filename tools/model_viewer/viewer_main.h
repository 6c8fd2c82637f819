#pragma once
// One run of the model viewer, as its binary does it: the content beside
// the binary (or `--content`), a window (or `--headless`, or offscreen
// for `--screenshot <file>` after `--frames`), the item table read through
// the catalogue, then the viewer until the window closes. Exit status 0,
// 1 when it cannot start, 2 for a bad command line.
#include <string>
#include <vector>

int RunModelViewer(const std::vector<std::string>& args);
