#pragma once
// The generator's command line:
//
//   template_gen --type <Component> --address <address> --out <file.json>
//                [--count <n>] [--catalog <catalog.json>]
//   template_gen --list <templates.txt> --content <content folder> [--check]
//
// The first writes one template (and, with --catalog, its catalogue line).
// The second regenerates every template the list names, each with its
// line in <content folder>/catalog.json; with --check it writes nothing
// and fails when a committed file or line differs from what would be
// written. Component types must be registered before `RunTemplateGen`.
#include <iosfwd>
#include <string>
#include <vector>

namespace template_gen {

// Answers the process's exit code: 0 done, 1 a check found differences,
// 2 a bad command line, list or catalogue (one line on `err` each).
int RunTemplateGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace template_gen
