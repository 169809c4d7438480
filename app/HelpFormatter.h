#pragma once
// `kestrel --help` in plain words: each option shows one short placeholder (NAME, FILE,
// SECONDS) instead of the option library's type and check texts.
#include <CLI/CLI.hpp>
#include <map>
#include <string>

namespace app {

class HelpFormatter : public CLI::Formatter {
 public:
  /// The placeholder shown after an option ("--scene NAME"); flags show none.
  void SetPlaceholder(const std::string& option, std::string placeholder);

  std::string make_option_opts(const CLI::Option* option) const override;

 private:
  std::map<std::string, std::string> placeholders_;
};

}  // namespace app
