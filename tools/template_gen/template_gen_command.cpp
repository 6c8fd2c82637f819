/*
 * Turns command-line arguments into screen template files or, with --check, compares what it would
 * write with what is on disk. The arguments become jobs, either a single one from --type,
 * --address and --out or one for each template line of a list file. RunJobs generates a document
 * per job, writes or compares its bytes, and carries the catalogue text in memory from job to job,
 * so it is written once after them. Embeds come last, because they copy the documents just
 * generated into objects of other files.
 */
#include "tools/template_gen/template_gen_command.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/storage/storage.h"
#include "tools/template_gen/catalog_lines.h"
#include "tools/template_gen/screen_template.h"

namespace template_gen {
namespace {

namespace fs = std::filesystem;

// main returns these values as the exit code. kDiffers arises only under --check; kBadInput also
// covers files that cannot be read or written.
constexpr int kDone = 0;
constexpr int kDiffers = 1;
constexpr int kBadInput = 2;

constexpr const char* kUsage =
    "usage: template_gen --type <Component> --address <address> --out <file.json> [--count <n>] "
    "[--catalog <catalog.json>]\n"
    "       template_gen --list <templates.txt> --content <content folder> [--check]\n";

// A non-empty list selects list mode; otherwise type, address and out describe one job.
struct Options {
  std::string type, address, out, catalog, list, content;
  int count = 3;
  bool check = false;
};

// The whole text must be consumed: "12" passes, while "3x" stops at the x and is refused. "-1"
// passes here and is turned down later by the range check in GenerateScreenTemplate.
bool ParseCount(const std::string& text, int* count) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *count);
  return ec == std::errc() && ptr == end;
}

bool Parse(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--check") {
      o->check = true;
      continue;
    }
    // A null pointer stands for two cases, --count, whose value is not a string, and an unknown
    // option; the next test separates them.
    std::string* value = a == "--type"      ? &o->type
                         : a == "--address" ? &o->address
                         : a == "--out"     ? &o->out
                         : a == "--catalog" ? &o->catalog
                         : a == "--list"    ? &o->list
                         : a == "--content" ? &o->content
                                            : nullptr;
    if (value == nullptr && a != "--count") {
      *error = "unknown option \"" + a + "\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      *error = a + " needs a value";
      return false;
    }
    // The next argument is taken as the value whatever it looks like, so "--out --check" names a
    // file "--check" and does not switch checking on.
    const std::string& v = args[++i];
    if (value != nullptr) {
      *value = v;
    } else if (!ParseCount(v, &o->count)) {
      *error = "--count takes a whole number, not \"" + v + "\"";
      return false;
    }
  }
  if (!o->list.empty()) {
    if (o->content.empty()) *error = "--list needs --content";
  } else if (o->type.empty() || o->address.empty() || o->out.empty()) {
    *error = "--type, --address and --out are needed (or --list)";
  }
  // The error text doubles as the result, so the caller has to pass it in empty.
  return error->empty();
}

// A file of the list, below the content folder.
bool IsContained(const std::string& file) {
  if (file.empty()) return false;
  const fs::path p(file);
  if (p.is_absolute()) return false;
  // Parts are compared whole: "a..b/x.json" passes, while "a/../x.json" is refused even though it
  // would resolve inside the folder.
  for (const fs::path& part : p) {
    if (part == "..") return false;
  }
  return true;
}

struct Job {
  TemplateRequest request;
  fs::path out;
  std::string catalogFile;  // the entry's file, relative to the catalogue
};

// A listed template written, in place of one object, into a hand-authored
// file: a data asset that carries a screen's template as its child.
struct Embed {
  fs::path file;
  std::string objectPath;  // "<root>/<child>/...", the object replaced
  std::string address;     // a template of the list
  std::string where;       // the list line, for errors
};

// Lines "<type> <address> <file under the content folder> [<list count>]"
// or "embed <file under the content folder> <object path> <listed address>";
// blank lines and lines starting with '#' are skipped.
bool ReadList(const Options& o, std::vector<Job>* jobs, std::vector<Embed>* embeds, std::string* error) {
  const std::optional<std::string> text = platform::Storage::ReadAll(o.list);
  if (!text) {
    *error = o.list + ": cannot be read";
    return false;
  }
  std::istringstream in(*text);
  std::string line;
  // Skipped lines are counted too, so the number in an error matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    // The empty test has to come first, since a blank line has no parts[0] to look at.
    if (parts.empty() || parts[0].front() == '#') continue;
    const std::string where = o.list + ":" + std::to_string(number) + ": ";
    if (parts[0] == "embed") {
      // The slash is required because an embed replaces a child object, not a file's root.
      if (parts.size() != 4 || parts[2].find('/') == std::string::npos) {
        *error = where + "expected embed <file> <root>/<child path> <address>";
        return false;
      }
      if (!IsContained(parts[1])) {
        *error = where + "file \"" + parts[1] + "\" must stay inside the content folder";
        return false;
      }
      embeds->push_back(Embed{fs::path(o.content) / parts[1], parts[2], parts[3], where});
      continue;
    }
    Job job;
    // ParseCount runs only when there is a fourth word; with three, the request keeps its default
    // list count of 3.
    if (parts.size() < 3 || parts.size() > 4 || (parts.size() == 4 && !ParseCount(parts[3], &job.request.listCount))) {
      *error = where + "expected <type> <address> <file> [<list count>]";
      return false;
    }
    if (!IsContained(parts[2])) {
      *error = where + "file \"" + parts[2] + "\" must stay inside the content folder";
      return false;
    }
    job.request.type = parts[0];
    job.request.address = parts[1];
    job.out = fs::path(o.content) / parts[2];
    job.catalogFile = parts[2];
    jobs->push_back(std::move(job));
  }
  return true;
}

// Forward slashes on every platform keep messages and catalogue entries the same wherever the tool
// runs.
std::string Slashed(const fs::path& p) { return p.generic_string(); }

bool WriteIfChanged(const fs::path& file, const std::string& bytes, std::ostream& out, std::string* error) {
  // A file that cannot be read compares as an empty optional, which equals no string, so a missing
  // file goes on to be written. Matching files are left untouched and not reported.
  if (platform::Storage::ReadAll(file) == bytes) return true;
  if (!platform::Storage::WriteAtomic(file, bytes)) {
    *error = Slashed(file) + ": cannot be written";
    return false;
  }
  out << "wrote " << Slashed(file) << "\n";
  return true;
}

// Every reference naming `from` or an object below it names the same
// object below `to` instead.
void Rebase(nlohmann::ordered_json& j, const std::string& from, const std::string& to) {
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      if (key == "ref" && value.is_string()) {
        const std::string path = value.get<std::string>();
        // The slash keeps similar names apart. From "Shop" to "Main/Panel", "Shop" becomes
        // "Main/Panel" and "Shop/Buy" becomes "Main/Panel/Buy", but "Shopper" stays as it is.
        if (path == from || path.rfind(from + "/", 0) == 0) value = to + path.substr(from.size());
        continue;
      }
      Rebase(value, from, to);
    }
  } else if (j.is_array()) {
    for (auto& value : j) Rebase(value, from, to);
  }
}

// The object at "<root>/<child>/..." of an object-tree document, or none.
nlohmann::ordered_json* FindObject(nlohmann::ordered_json& doc, const std::string& path) {
  nlohmann::ordered_json* list = doc.is_object() && doc.contains("objects") ? &doc["objects"] : nullptr;
  nlohmann::ordered_json* found = nullptr;
  std::size_t begin = 0;
  // Each pass matches one part of the path. For "Main/Panel", the first takes "Main" (0 to 4) and
  // steps into its children; the second takes "Panel" (5 to 10), reaches the end of the path and
  // returns it. The result points into doc, so it holds only while the arrays around it are not
  // changed.
  while (list != nullptr && list->is_array() && begin <= path.size()) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string name = path.substr(begin, end - begin);
    found = nullptr;
    // Among siblings of the same name, the first one wins.
    for (auto& object : *list) {
      if (object.is_object() && object.value("name", std::string()) == name) {
        found = &object;
        break;
      }
    }
    if (found == nullptr || end == path.size()) return found;
    list = found->contains("children") ? &(*found)["children"] : nullptr;
    begin = end + 1;
  }
  return nullptr;
}

// The host file of an embed, read; false (with one line) when it is not
// JSON, lacks the object or names a template the list does not make.
bool ReadHost(const Embed& embed, const std::vector<Job>& jobs, std::string* text, nlohmann::ordered_json* doc,
              std::ostream& err) {
  // RunJobs relies on this test: an embed that passes it has an address that some job will have
  // put in the map of generated documents.
  const bool listed = std::any_of(jobs.begin(), jobs.end(),
                                  [&embed](const Job& job) { return job.request.address == embed.address; });
  if (!listed) {
    err << embed.where << "\"" << embed.address << "\" is not a template of the list\n";
    return false;
  }
  const std::optional<std::string> read = platform::Storage::ReadAll(embed.file);
  *doc = read ? nlohmann::ordered_json::parse(*read, nullptr, false) : nlohmann::ordered_json();
  // Parsing runs with exceptions off, so malformed JSON arrives here as a discarded value instead
  // of a throw.
  if (!read || doc->is_discarded()) {
    err << embed.where << Slashed(embed.file) << ": cannot be read as JSON\n";
    return false;
  }
  if (FindObject(*doc, embed.objectPath) == nullptr) {
    err << embed.where << Slashed(embed.file) << ": has no object \"" << embed.objectPath << "\"\n";
    return false;
  }
  *text = *read;
  return true;
}

// Writes (or, checking, compares) one embedded template.
int RunEmbed(const Embed& embed, const std::vector<Job>& jobs, const nlohmann::ordered_json& made, bool check,
             std::ostream& out, std::ostream& err) {
  std::string hostText;
  nlohmann::ordered_json doc;
  // The host is read again, not kept from the first pass in RunJobs, because an earlier embed may
  // have written to the same file; its change must survive this one.
  if (!ReadHost(embed, jobs, &hostText, &doc, err)) return kBadInput;
  const std::optional<std::string> text = hostText;
  nlohmann::ordered_json* target = FindObject(doc, embed.objectPath);
  // A copy, since several embeds may use the same template and each rebases it to a different
  // path.
  nlohmann::ordered_json root = made["objects"][0];
  const std::string rootName = root["name"].get<std::string>();
  // References are rebased while the root's generated name is known; then the root takes the last
  // part of the object path, "Panel" for "Main/Panel", so the rebased references still lead to it.
  Rebase(root, rootName, embed.objectPath);
  root["name"] = embed.objectPath.substr(embed.objectPath.rfind('/') + 1);
  *target = std::move(root);
  // The whole host is written out again, so its layout must match TemplateText everywhere, not
  // just inside the replaced object, for a check to pass.
  const std::string bytes = TemplateText(doc);
  if (check) {
    if (*text == bytes) return kDone;
    err << Slashed(embed.file) << ": \"" << embed.objectPath << "\" differs from the template of \"" << embed.address
        << "\"; regenerate it (make templates)\n";
    return kDiffers;
  }
  std::string error;
  if (!WriteIfChanged(embed.file, bytes, out, &error)) {
    err << error << "\n";
    return kBadInput;
  }
  return kDone;
}

// Generates every job; writes (or, checking, compares) the templates and
// their catalogue lines, then the embedded copies.
int RunJobs(const std::vector<Job>& jobs, const std::vector<Embed>& embeds, const std::string& catalogPath, bool check,
            std::ostream& out, std::ostream& err) {
  // Generated documents by address, filled by the job loop and read by the embeds. If two jobs
  // share an address, the later document replaces the earlier.
  std::map<std::string, nlohmann::ordered_json> made;
  // Bad embeds are refused before anything is written.
  for (const Embed& embed : embeds) {
    std::string text;
    nlohmann::ordered_json doc;
    if (!ReadHost(embed, jobs, &text, &doc, err)) return kBadInput;
  }
  std::optional<std::string> catalog;
  if (!catalogPath.empty()) {
    catalog = platform::Storage::ReadAll(catalogPath);
    if (!catalog) {
      err << catalogPath << ": cannot be read\n";
      return kBadInput;
    }
  }
  // A difference is recorded and the loop goes on, so one check reports all of them; bad input
  // returns at once.
  int result = kDone;
  for (const Job& job : jobs) {
    const TemplateResult generated = GenerateScreenTemplate(job.request);
    if (!generated.ok) {
      err << Slashed(job.out) << ": " << generated.error << "\n";
      return kBadInput;
    }
    made[job.request.address] = generated.doc;
    const std::string bytes = TemplateText(generated.doc);
    if (check) {
      // An unreadable or missing file counts as different, not as bad input.
      if (platform::Storage::ReadAll(job.out) != bytes) {
        err << Slashed(job.out) << ": differs from what " << job.request.type
            << " generates; regenerate it (make templates)\n";
        result = kDiffers;
      }
    } else {
      std::string error;
      if (!WriteIfChanged(job.out, bytes, out, &error)) {
        err << error << "\n";
        return kBadInput;
      }
    }
    if (!catalog) continue;
    const CatalogEdit edit = PlaceCatalogLine(*catalog, TemplateCatalogLine(job.request.address, job.catalogFile));
    if (!edit.ok) {
      err << catalogPath << ": " << edit.error << "\n";
      return kBadInput;
    }
    if (check && edit.changed) {
      err << catalogPath << ": the line of \"" << job.request.address
          << "\" is missing or differs; regenerate it (make templates)\n";
      result = kDiffers;
    }
    // The next job edits the text this one produced, so all the lines add up. Under --check the
    // text advances the same way but is not written.
    catalog = edit.text;
  }
  if (!check && catalog) {
    std::string error;
    if (!WriteIfChanged(catalogPath, *catalog, out, &error)) {
      err << error << "\n";
      return kBadInput;
    }
  }
  for (const Embed& embed : embeds) {
    // The embed is compared with the document generated in this run, not with the template file on
    // disk.
    const int done = RunEmbed(embed, jobs, made.at(embed.address), check, out, err);
    if (done == kBadInput) return kBadInput;
    if (done != kDone) result = done;
  }
  return result;
}

}  // namespace

int RunTemplateGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  std::string error;
  if (!Parse(args, &o, &error)) {
    err << "template_gen: " << error << "\n" << kUsage;
    return kBadInput;
  }
  std::vector<Job> jobs;
  std::vector<Embed> embeds;
  std::string catalogPath = o.catalog;
  if (!o.list.empty()) {
    if (!ReadList(o, &jobs, &embeds, &error)) {
      err << error << "\n";
      return kBadInput;
    }
    // List mode sets the catalogue itself, overriding --catalog; list counts come from the lines,
    // not from --count.
    catalogPath = Slashed(fs::path(o.content) / "catalog.json");
  } else {
    Job job;
    job.request = TemplateRequest{o.type, o.address, o.count};
    job.out = o.out;
    if (!catalogPath.empty()) {
      // lexically_relative compares paths as text, so both are first made absolute and normalised.
      // The weak form accepts an output file that does not exist yet.
      const fs::path root = fs::weakly_canonical(fs::absolute(catalogPath).parent_path());
      const fs::path file = fs::weakly_canonical(fs::absolute(o.out));
      const fs::path rel = file.lexically_relative(root);
      // With the catalogue in "content", "content/ui/shop.json" gives "ui/shop.json", while
      // "other/shop.json" gives "../other/shop.json" and is refused. An empty result means no
      // relative path exists, as between two drives.
      if (rel.empty() || !IsContained(Slashed(rel))) {
        err << "template_gen: " << o.out << " is not inside the catalogue's folder\n";
        return kBadInput;
      }
      job.catalogFile = Slashed(rel);
    }
    jobs.push_back(std::move(job));
  }
  return RunJobs(jobs, embeds, catalogPath, o.check, out, err);
}

}  // namespace template_gen
