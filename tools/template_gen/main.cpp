// Writes plain screen templates from the fields of the game's components.
#include <iostream>
#include <string>
#include <vector>

#include "app/startup_component.h"
#include "tools/template_gen/template_gen_command.h"

int main(int argc, char** argv) {
  RegisterGameTypes();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return template_gen::RunTemplateGen(args, std::cout, std::cerr);
}
