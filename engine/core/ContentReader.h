#pragma once
// Reads content (scenes, prefabs, songs, instruments, animations, settings) with one voice.
//
// A reader stands at one value of a JSON document: it knows the file and the JSON pointer
// of that value, and every problem it finds is written "<file> at <pointer>: <problem>".
// Readers of members and items share their root's record of problems. By default the first
// problem stops the reading: later reads change nothing and report nothing, so the first
// message is the one the author sees. Content that falls back to defaults may keep reading
// and collect every problem instead.
//
//   ContentReader song(json, "song.json");
//   song.AllowedKeys({"tempo", "volume"});
//   double tempo = 120.0;
//   song.Number("tempo", tempo, ContentReader::Range::Between(10, 400));
//   if (!song.ok()) return song.error();   // "song.json at /tempo: expected a number ..."
//
// Optional members: a read of an absent member keeps the value it is given and succeeds.
// Safe to use off the main loop: it reads only the document it is given.
#include <concepts>
#include <cstddef>
#include <filesystem>
#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class ContentReader {
 public:
  /// Writes the place of a problem from the file and the (unescaped) JSON pointer.
  using PlaceText = std::string (*)(const std::string& file, const std::string& pointer);

  struct Options {
    /// Keep reading after a problem and keep every message (content with defaults).
    bool allProblems = false;
    /// How places are written; null: Place(file, pointer).
    PlaceText place = nullptr;
  };

  /// Accepted numbers; its Text() is said in messages ("from 0 to 1", "of at least 0").
  struct Range {
    // Constructors rather than member initialisers: a default argument of the reader's
    // own methods needs the whole range before the reader's class is complete.
    constexpr Range()
        : min(-std::numeric_limits<double>::infinity()),
          max(std::numeric_limits<double>::infinity()),
          minExcluded(false) {}
    constexpr Range(double low, double high, bool lowExcluded)
        : min(low), max(high), minExcluded(lowExcluded) {}

    static constexpr Range Between(double low, double high) { return {low, high, false}; }
    static constexpr Range AtLeast(double low) { return {low, Range().max, false}; }
    static constexpr Range Above(double low) { return {low, Range().max, true}; }
    /// This range, at most `high`.
    constexpr Range AtMost(double high) const { return {min, high, minExcluded}; }

    bool Contains(double value) const;
    /// Empty for any number.
    std::string Text() const;

    double min;
    double max;
    bool minExcluded;
  };

  template <typename E>
  using Choices = std::initializer_list<std::pair<std::string_view, E>>;

  /// The reader of a whole document, which must outlive it; `file` leads every message (it
  /// may be empty when the caller puts the file in front).
  explicit ContentReader(const nlohmann::json& document, std::string file = {});
  ContentReader(const nlohmann::json& document, std::string file, Options options);
  ContentReader(const nlohmann::json&& document, std::string file = {}) = delete;
  ContentReader(const nlohmann::json&& document, std::string file, Options options) = delete;

  // --- Where it stands ---------------------------------------------------------------------
  const nlohmann::json& json() const { return *value_; }
  /// False for a member or item the document does not have (its value reads as null).
  bool present() const { return present_; }
  const std::string& file() const { return *file_; }
  const std::string& pointer() const { return *Pointer(); }
  /// The file and pointer texts themselves, to keep without copying them.
  const std::shared_ptr<const std::string>& fileText() const { return file_; }
  const std::shared_ptr<const std::string>& pointerText() const { return Pointer(); }
  /// "<file> at <pointer>", or as the options write places.
  std::string Place() const;

  /// The member `key`, present or not.
  ContentReader Member(std::string_view key) const;
  /// The item at `index` of an array, present or not.
  ContentReader Item(size_t index) const;
  /// Another value (a copy being changed, a shorthand spelled out) read as if it stood here;
  /// it must outlive the reader.
  ContentReader Standing(const nlohmann::json& value) const;
  ContentReader Standing(const nlohmann::json&& value) const = delete;
  /// The start of another file (a prefab), sharing this reader's problems; the document
  /// must outlive the reader.
  ContentReader InFile(const nlohmann::json& document, std::string file) const;
  ContentReader InFile(const nlohmann::json&& document, std::string file) const = delete;
  bool Has(std::string_view key) const;

  // --- Problems ----------------------------------------------------------------------------
  /// Records "<place>: <problem>"; always false, so `return r.Problem(...)` refuses.
  bool Problem(std::string_view problem) const;
  /// Records a message that already names its place (another file's problem).
  bool Report(std::string message) const;
  /// No problem yet.
  bool ok() const;
  /// The first message, or empty.
  std::string error() const;
  const std::vector<std::string>& problems() const;

  // --- Shapes: the value must be there and of this kind -------------------------------------
  bool ExpectObject(std::string_view problem = "expected an object") const;
  bool ExpectArray(std::string_view problem = "expected a list") const;
  /// Reports `missing "key"` here when the member is absent.
  bool Required(std::string_view key) const;
  /// Reports every member of an object not in `keys` at the member: `unknown key "k"`, or
  /// `problem` when given.
  bool AllowedKeys(std::initializer_list<std::string_view> keys,
                   std::string_view problem = {}) const;

  // --- Values of this reader: absent keeps `out`; a bad value reports and keeps it -----------
  template <std::floating_point T>
  bool Number(T& out, Range range = {}, std::string_view problem = {}) const {
    if (!present_) return true;
    double value = 0.0;
    if (!ReadNumber(value, range, problem)) return false;
    if constexpr (std::is_same_v<T, float>)
      out = ToFloat(value);
    else
      out = value;
    return true;
  }
  /// Whole numbers (1 and 1.0) that fit an int.
  bool Integer(int& out, Range range = {}, std::string_view problem = {}) const;
  bool Bool(bool& out, std::string_view problem = {}) const;
  bool Text(std::string& out, std::string_view problem = {}) const;
  /// [x, y], or one number for both.
  bool Vec2(glm::vec2& out, std::string_view problem = {}) const;
  /// [x, y, z], or one number for all three.
  bool Vec3(glm::vec3& out, std::string_view problem = {}) const;
  /// [r, g, b] or [r, g, b, a] (alpha unused), each kept within 0..1.
  bool Colour(glm::vec3& out, std::string_view problem = {}) const;
  /// One of the named texts.
  template <typename E>
  bool Choice(E& out, Choices<E> choices, std::string_view problem) const {
    if (!present_) return true;
    if (!Accepting()) return false;
    if (value_->is_string()) {
      const auto& text = value_->get_ref<const std::string&>();
      for (const auto& [name, choice] : choices)
        if (name == text) {
          out = choice;
          return true;
        }
    }
    return Problem(problem);
  }

  // --- The same for a member ----------------------------------------------------------------
  template <std::floating_point T>
  bool Number(std::string_view key, T& out, Range range = {}, std::string_view problem = {}) const {
    return !Has(key) || Member(key).Number(out, range, problem);
  }
  bool Integer(std::string_view key, int& out, Range range = {},
               std::string_view problem = {}) const;
  bool Bool(std::string_view key, bool& out, std::string_view problem = {}) const;
  bool Text(std::string_view key, std::string& out, std::string_view problem = {}) const;
  bool Vec2(std::string_view key, glm::vec2& out, std::string_view problem = {}) const;
  bool Vec3(std::string_view key, glm::vec3& out, std::string_view problem = {}) const;
  bool Colour(std::string_view key, glm::vec3& out, std::string_view problem = {}) const;
  template <typename E>
  bool Choice(std::string_view key, E& out, Choices<E> choices, std::string_view problem) const {
    return !Has(key) || Member(key).Choice(out, choices, problem);
  }

  // --- Lists and maps -----------------------------------------------------------------------
  /// Calls read(index, item) for each item of an array, until a problem stops the reading.
  template <typename F>
  bool ForEachItem(F&& read) const {
    if (!value_->is_array()) return ok();
    for (size_t i = 0; i < value_->size() && Accepting(); ++i) read(i, Item(i));
    return ok();
  }
  /// Calls read(key, member) for each member of an object, in the document's order of keys.
  template <typename F>
  bool ForEachMember(F&& read) const {
    if (!value_->is_object()) return ok();
    for (const auto& [key, value] : value_->items()) {
      if (!Accepting()) break;
      read(key, Child(&value, PointerStep(key), true));
    }
    return ok();
  }

  // --- Documents --------------------------------------------------------------------------
  /// "<file> at <pointer>" ("/" for the whole document), the pointer made safe to show.
  static std::string Place(const std::string& file, const std::string& pointer);
  /// A key as one step of a JSON pointer ("a/b" is "a~1b").
  static std::string PointerStep(std::string_view key);
  /// The pointer of the first value nested deeper than `levels` arrays and objects.
  static std::optional<std::string> DeeperThan(const nlohmann::json& document, int levels);
  /// Reads a JSON file; false with `error` naming the file and the line and column of a
  /// syntax error, or the pointer of a value nested deeper than `maxNesting`.
  static bool ReadFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                       int maxNesting);
  /// The bytes of a file; false with `error` naming it when it cannot be read.
  static bool ReadText(const std::filesystem::path& file, std::string& text, std::string& error);
  /// Parses the text of `file` as ReadFile does, with the same messages.
  static bool ParseText(const std::filesystem::path& file, const std::string& text,
                        nlohmann::json& out, std::string& error, int maxNesting);

 private:
  struct Record {
    Options options;
    std::vector<std::string> problems;
  };

  ContentReader(std::shared_ptr<Record> record, std::shared_ptr<const std::string> file,
                const nlohmann::json* value, std::shared_ptr<const std::string> parent,
                std::string step, bool present);
  ContentReader Child(const nlohmann::json* value, std::string step, bool present) const;
  /// The member's value, or null when this is no object or has no such member.
  const nlohmann::json* FindMember(std::string_view key) const;
  /// Made when first asked for: most values are read without a problem or a child.
  const std::shared_ptr<const std::string>& Pointer() const;
  bool Accepting() const;
  bool ReadNumber(double& value, const Range& range, std::string_view problem) const;
  template <int N, typename V>
  bool ReadVector(V& out, std::string_view problem) const;
  /// Past the float range a number is an infinity, said plainly (the plain cast is undefined).
  static float ToFloat(double value);

  std::shared_ptr<Record> record_;
  std::shared_ptr<const std::string> file_;
  const nlohmann::json* value_;
  std::shared_ptr<const std::string> parent_;  // the parent's pointer; null at the start
  std::string step_;                           // this value's step below the parent
  mutable std::shared_ptr<const std::string> pointer_;
  bool present_ = true;
};

}  // namespace engine
