/*
 * Replaces the text the option library prints after an option's name with the placeholder set for
 * it beforehand.
 */
#include "app/HelpFormatter.h"

#include <utility>

namespace app {

void HelpFormatter::SetPlaceholder(const std::string& option, std::string placeholder) {
  placeholders_[option] = std::move(placeholder);
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  if (option->get_type_name().empty()) return {};  // a flag
  const auto& names = option->get_lnames();
  // The library keeps long names without their dashes, while the map's keys have them. An option
  // with no long name or no entry shows VALUE.
  const auto it = names.empty() ? placeholders_.end() : placeholders_.find("--" + names.front());
  return " " + (it == placeholders_.end() ? std::string("VALUE") : it->second);
}

}  // namespace app
