// docs/scene-format.md against the engine: every example in it loads with the game's
// prefabs, and its tables of engine components name exactly the fields and methods that
// scenes can set and call. A scene copied from the page must never be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace kestrel::content {
namespace {

// The path is built from a directory fixed at compile time, so the working directory does not
// matter. If the page cannot be opened the text is empty, and both tests then fail on their first
// assertions.
std::string Page() {
  std::ifstream in(std::filesystem::path(KESTREL_TESTS_DIR) / ".." / "docs" / "scene-format.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The ```json blocks of the page, in order.
std::vector<std::string> JsonBlocks(const std::string& page) {
  std::vector<std::string> blocks;
  const std::string open = "```json\n", close = "```";
  // The position moves past the opening fence and then past the closing one, so the next search
  // never starts inside a block already taken. A block without a closing fence ends the scan and
  // is left out.
  for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
    at += open.size();
    const size_t end = page.find(close, at);
    if (end == std::string::npos) break;
    blocks.push_back(page.substr(at, end - at));
    at = end + close.size();
  }
  return blocks;
}

TEST(SceneFormatDocTest, EveryExampleLoadsWithTheGamesPrefabs) {
  const auto blocks = JsonBlocks(Page());
  ASSERT_FALSE(blocks.empty()) << "no ```json examples found in docs/scene-format.md";
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE("example " + std::to_string(i + 1) + ":\n" + blocks[i]);
    nlohmann::json example;
    ASSERT_NO_THROW(example = nlohmann::json::parse(blocks[i]));
    ASSERT_TRUE(example.is_object());
    // A whole scene file, or one object of one.
    const nlohmann::json scene =
        example.contains("objects") ? example : nlohmann::json{{"objects", {example}}};
    // Created before the runtime, so the capture is already in place while the runtime starts.
    // Both are new for each example, so one example's objects and messages do not carry over to
    // the next.
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    std::string error;
    const std::string name = "Example" + std::to_string(i + 1);
    auto data = loader.LoadJson(name, scene, name + ".json", error);
    ASSERT_TRUE(data) << error;
    // Does not stop the test on failure, so the errors logged during the load are still reported
    // below. Lower log levels are let through.
    EXPECT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
    for (const auto& entry : log.entries())
      EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
  }
}

struct Documented {
  std::set<std::string> fields;
  std::set<std::string> methods;
};

/// The table rows "| `Type` | `field`, `Method(argument)` | ..." of the section "Engine
/// components", by type. A row "| `Type` | the fields and methods of `Base` |" takes those
/// of the base's rows.
std::map<std::string, Documented> DocumentedComponents(const std::string& page) {
  std::map<std::string, Documented> types;
  std::map<std::string, std::string> bases;
  // Matches a row whose first cell is one backticked name of letters and underscores, and captures
  // the second cell up to its closing bar. Header and separator rows have no backticked name
  // there, and further columns are ignored.
  const std::regex row(R"(^\| `([A-Za-z_]+)` \| ([^|]*)\|)");
  // The second group tells methods from fields: `Method(argument)` gives "Method" and "(", while
  // `field` gives "field" and an empty group.
  const std::regex name(R"(`([A-Za-z_][A-Za-z_0-9]*)(\(?))");
  std::istringstream lines(page);
  bool inSection = false;
  for (std::string line; std::getline(lines, line);) {
    // Every second-level heading opens or closes the section. A "### " heading does not start with
    // "## ", so tables under subsections still count.
    if (line.rfind("## ", 0) == 0) inSection = line == "## Engine components";
    std::smatch m;
    if (!inSection || !std::regex_search(line, m, row)) continue;
    const std::string type = m[1];
    const std::string names = m[2];
    // Creates the entry on first sight, and further rows of the same type add to it.
    Documented& d = types[type];
    if (names.find("the fields and methods of") != std::string::npos) {
      std::smatch base;
      // Only noted here, since the base's rows may come further down the page. Skipping the rest
      // keeps the base's name from being taken for a field.
      if (std::regex_search(names, base, name)) bases[type] = base[1];
      continue;
    }
    for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it)
      ((*it)[2].length() > 0 ? d.methods : d.fields).insert((*it)[1]);
  }
  // Runs after the whole page is read, when the bases' own rows are complete. The copy replaces
  // the type's entry as a whole.
  for (const auto& [type, base] : bases) types[type] = types[base];
  return types;
}

TEST(SceneFormatDocTest, TheComponentTablesNameWhatScenesCanSetAndCall) {
  const auto documented = DocumentedComponents(Page());
  // Guards against a parse that finds nothing: if the heading or the row format changed, the map
  // could be empty and the loop below would pass without checking anything.
  for (const char* expected : {"MeshRenderer", "Text", "AudioSource", "Button"})
    ASSERT_TRUE(documented.count(expected)) << expected << " is missing from the tables";
  for (const auto& [type, doc] : documented) {
    SCOPED_TRACE(type);
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(type);
    ASSERT_NE(info, nullptr) << "the page lists a component type that does not exist";
    std::set<std::string> fields, methods;
    // Read-only fields are left out because scenes cannot set them, so a page that lists one fails
    // just as it does for an unknown name.
    for (const auto& f : info->fields)
      if (!f.readOnly) fields.insert(f.name);
    for (const auto& m : info->methods) methods.insert(m.name);
    // The names are compared in both directions: first that what the page lists exists, then that
    // what exists is listed. A new settable field or method therefore fails here until the page
    // has it.
    for (const auto& f : doc.fields)
      EXPECT_TRUE(fields.count(f)) << "the page lists a field that does not exist: " << f;
    for (const auto& f : fields)
      EXPECT_TRUE(doc.fields.count(f)) << "add a row for the field " << f << " (" <<
          [&] { return info->FindField(f)->typeName; }() << ") to docs/scene-format.md";
    for (const auto& m : doc.methods)
      EXPECT_TRUE(methods.count(m)) << "the page lists a method that does not exist: " << m;
    for (const auto& m : methods)
      EXPECT_TRUE(doc.methods.count(m))
          << "add a row for the method " << m << " to docs/scene-format.md";
  }
}

}  // namespace
}  // namespace kestrel::content
