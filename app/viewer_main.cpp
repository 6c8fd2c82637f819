// The model viewer: the avatar with any player item on and the furniture
// on its display spot, for the people who make the items.
#include <string>
#include <vector>

#include "tools/model_viewer/viewer_main.h"

int main(int argc, char** argv) { return RunModelViewer(std::vector<std::string>(argv + 1, argv + argc)); }
