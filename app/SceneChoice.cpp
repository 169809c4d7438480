/*
 * Builds the message for a scene name that is not in the list, with a suggestion when one name is
 * near enough. Unknown collects the names, has Nearest rank them by an edit distance that nearly
 * ignores case, and then lists them.
 */
#include "app/SceneChoice.h"

#include <algorithm>
#include <cctype>

#include "engine/core/OutsideText.h"
#include "engine/core/SceneList.h"

namespace app {
namespace {

// The cast matters: std::tolower is undefined for a negative char, such as a UTF-8 byte where char
// is signed.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

/// Edits between two names, where a change of case alone costs a tenth of an edit.
double Distance(std::string_view a, std::string_view b) {
  // One row of the edit table is kept: row[j] is the cost of turning the first i characters of a
  // into the first j of b. "level1" against "Level1" ends at 0.1.
  std::vector<double> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<double>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    double diagonal = row[0];
    row[0] = static_cast<double>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const double change = a[i - 1] == b[j - 1]                 ? 0.0
                            : Lower(a[i - 1]) == Lower(b[j - 1]) ? 0.1
                                                                 : 1.0;
      const double best = std::min({row[j] + 1.0, row[j - 1] + 1.0, diagonal + change});
      diagonal = row[j];
      row[j] = best;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> SceneChoice::Names(const engine::SceneList& scenes) {
  std::vector<std::string> names;
  for (int i = 0; i < scenes.size(); ++i)
    if (const std::string* name = scenes.NameAt(i)) names.push_back(*name);
  return names;
}

std::string SceneChoice::Nearest(const std::vector<std::string>& names, std::string_view asked) {
  std::string best;
  double bestDistance = 0.0;
  for (const std::string& name : names) {
    const double d = Distance(asked, name);
    // On a tie the earlier name stays.
    if (best.empty() || d < bestDistance) {
      best = name;
      bestDistance = d;
    }
  }
  // Further than a third of the name away is a guess, not a suggestion.
  const double limit = std::max(1.0, static_cast<double>(asked.size()) / 3.0);
  // Six letters asked for allow a distance of 2.0, two letters 1.0. With no names, best is still
  // empty and is returned as it is.
  return bestDistance <= limit ? best : std::string();
}

std::string SceneChoice::Unknown(const engine::SceneList& scenes, std::string_view asked) {
  const auto names = Names(scenes);
  std::string text = "no scene " + engine::OutsideText::Quote(asked, 80) + " in the scene list";
  if (const std::string near = Nearest(names, asked); !near.empty())
    text += "; did you mean \"" + near + "\"?";
  text += "\nscenes:";
  for (const std::string& name : names) text += " \"" + name + "\"";
  text += "\n(or give a .json file)";
  return text;
}

}  // namespace app
