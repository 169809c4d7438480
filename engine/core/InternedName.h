#pragma once
// A short text that many objects share (names, tags, layers), kept once for the whole program
// and held by pointer: eight bytes an object instead of a string each, and equal texts are the
// same address. Texts are never freed: a game uses a handful of tags and layers, and its
// content names its objects with a few hundred texts over thousands of objects.
#include <string>
#include <string_view>

namespace engine {

class InternedName {
 public:
  InternedName() : text_(&Empty()) {}
  InternedName(std::string_view text) : text_(&Intern(text)) {}  // NOLINT: reads as a string
  InternedName& operator=(std::string_view text) {
    text_ = &Intern(text);
    return *this;
  }

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT: reads as a string
  bool operator==(std::string_view other) const { return *text_ == other; }
  bool operator==(const InternedName& other) const { return text_ == other.text_; }

 private:
  static const std::string& Empty();
  static const std::string& Intern(std::string_view text);

  const std::string* text_;
};

}  // namespace engine
