/*
 * Reads typed values out of a JSON document and records what is wrong together with its place. A
 * reader is a light cursor: a pointer to one value, the file's name and the path to it; the
 * readers made from it share one record, so a problem found deep down shows in error() of the
 * first. Unless all problems are wanted, the first one stops further reading. The static functions
 * at the end load a file and refuse documents that are nested too deeply. Readers point into the
 * document, which must outlive them.
 */
#include "engine/core/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/OutsideText.h"

namespace engine {
namespace {

// One shared null stands for whatever is not there. Member compares against its address, so a
// member written as null still counts as present.
const nlohmann::json& Absent() {
  static const nlohmann::json kNothing;
  return kNothing;
}

// The empty pointer of a document's root, shared so that a new reader need not allocate one.
const std::shared_ptr<const std::string>& Start() {
  static const auto kStart = std::make_shared<const std::string>();
  return kStart;
}

// Six significant digits at most: 0.5 stays "0.5", while 1000000 becomes "1e+06".
std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// With a range of 0 to 1, "expected a number" becomes "expected a number from 0 to 1"; an
// unbounded range adds nothing.
std::string WithRange(std::string problem, const ContentReader::Range& range) {
  const std::string text = range.Text();
  return text.empty() ? problem : problem + " " + text;
}

// Bounded by the limit itself, so checking never runs out of stack the way copying would.
bool WithinNesting(const nlohmann::json& j, int depth, int levels, std::string& pointer) {
  // Plain values take no level, so even a limit of 0 admits a bare number.
  if (!j.is_structured()) return true;
  if (depth >= levels) return false;
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (!WithinNesting(j[i], depth + 1, levels, pointer)) {
        // The path is put together on the way back out, each level setting its step in front. With
        // 2 levels, [[[1]]] fails at the innermost list, and its two parents make "/0/0".
        pointer = "/" + std::to_string(i) + pointer;
        return false;
      }
    return true;
  }
  for (const auto& [key, value] : j.items())
    if (!WithinNesting(value, depth + 1, levels, pointer)) {
      pointer = "/" + ContentReader::PointerStep(key) + pointer;
      return false;
    }
  return true;
}

// Where reading stopped, as an editor shows it: lines from 1, and columns that count
// characters, not bytes (no byte-order mark, one column per UTF-8 sequence).
std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  const size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (size_t i = start; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// Builds the document while parsing, refusing it as soon as it opens a list or object deeper than
// `levels`, so a shallow, well-formed file needs no second walk.
class WithinLevels final : public nlohmann::json_sax<nlohmann::json> {
 public:
  WithinLevels(nlohmann::json& root, int levels)
      : root_(root), levels_(static_cast<size_t>(std::max(levels, 0))) {}
  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(nlohmann::json::binary(std::move(value))); }
  bool start_object(size_t) override { return Open(nlohmann::json::value_t::object); }
  bool key(string_t& name) override {
    // A repeated key finds the member already there and its value is overwritten, so {"a":1,"a":2}
    // keeps 2.
    member_ = &(*open_.back())[std::move(name)];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(size_t) override { return Open(nlohmann::json::value_t::array); }
  bool end_array() override { return Close(); }
  // Ends the parse without throwing; ParseText then parses again to obtain the message.
  bool parse_error(size_t, const std::string&, const nlohmann::json::exception&) override {
    return false;
  }

 private:
  // Puts a value where the parser stands: as the root, at the end of the open list, or in the
  // member that key() chose last. The returned address lets Open descend into a new container.
  template <typename Value>
  nlohmann::json* Settle(Value&& value) {
    if (open_.empty()) {
      root_ = nlohmann::json(std::forward<Value>(value));
      return &root_;
    }
    nlohmann::json& top = *open_.back();
    if (top.is_array()) {
      top.emplace_back(std::forward<Value>(value));
      return &top.back();
    }
    *member_ = nlohmann::json(std::forward<Value>(value));
    return member_;
  }
  template <typename Value>
  bool Put(Value&& value) {
    Settle(std::forward<Value>(value));
    return true;
  }
  bool Open(nlohmann::json::value_t type) {
    // The number of open containers is the depth of the new one, the same count WithinNesting
    // uses, so both accept the same documents.
    if (open_.size() >= levels_) return false;
    open_.push_back(Settle(type));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  nlohmann::json& root_;
  size_t levels_;
  // The containers being filled, outermost first. The addresses stay good because a parent list
  // gets no further element, and so cannot move its elements, until the open child is closed.
  std::vector<nlohmann::json*> open_;
  nlohmann::json* member_ = nullptr;
};

}  // namespace

bool ContentReader::Range::Contains(double value) const {
  // With min 0 excluded, 0 fails and 0.1 passes; max itself is always allowed. A NaN fails both
  // comparisons.
  return (minExcluded ? value > min : value >= min) && value <= max;
}

std::string ContentReader::Range::Text() const {
  // An infinite bound counts as no bound and is left out of the text.
  const bool low = min > -std::numeric_limits<double>::infinity();
  const bool high = max < std::numeric_limits<double>::infinity();
  if (low && high && !minExcluded) return "from " + NumberText(min) + " to " + NumberText(max);
  // An excluded minimum cannot be put as "from", so 0 excluded to 1 reads "above 0 and at most 1".
  // A lone maximum of 5 reads "of at most 5".
  std::string text;
  if (low) text = (minExcluded ? "above " : "of at least ") + NumberText(min);
  if (high) text += (low ? " and at most " : "of at most ") + NumberText(max);
  return text;
}

ContentReader::ContentReader(const nlohmann::json& document, std::string file)
    : ContentReader(document, std::move(file), Options{}) {}

// Starts a new record of problems. Only the address of `document` is kept, so a temporary must not
// be passed if the reader lives on.
ContentReader::ContentReader(const nlohmann::json& document, std::string file, Options options)
    : record_(std::make_shared<Record>(Record{options, {}})),
      file_(std::make_shared<const std::string>(std::move(file))),
      value_(&document),
      pointer_(Start()) {}

// Keeps the parent's path and its own step apart and leaves pointer_ unset, since most values read
// well and never need their path. `step` must already be escaped.
ContentReader::ContentReader(std::shared_ptr<Record> record,
                             std::shared_ptr<const std::string> file, const nlohmann::json* value,
                             std::shared_ptr<const std::string> parent, std::string step,
                             bool present)
    : record_(std::move(record)),
      file_(std::move(file)),
      value_(value),
      parent_(std::move(parent)),
      step_(std::move(step)),
      present_(present) {}

const std::shared_ptr<const std::string>& ContentReader::Pointer() const {
  // Joined on first use and then kept. The root's path is empty, so its member "a" becomes "/a".
  if (!pointer_) pointer_ = std::make_shared<const std::string>(*parent_ + "/" + step_);
  return pointer_;
}

ContentReader ContentReader::Child(const nlohmann::json* value, std::string step,
                                   bool present) const {
  // Asking for Pointer() here builds this reader's path once, and its children then share that
  // string.
  return ContentReader(record_, file_, value, Pointer(), std::move(step), present);
}

std::string ContentReader::Place() const {
  const PlaceText place = record_->options.place;
  return place ? place(*file_, pointer()) : Place(*file_, pointer());
}

// A missing key, or a value that is no object, gives an absent reader. It still knows the path
// where the member would be, so a problem reported on it names that place.
ContentReader ContentReader::Member(std::string_view key) const {
  const nlohmann::json* value = &Absent();
  if (value_->is_object())
    if (const auto it = value_->find(key); it != value_->end()) value = &*it;
  return Child(value, PointerStep(key), value != &Absent());
}

ContentReader ContentReader::Item(size_t index) const {
  // An index past the end, or a value that is no list, gives an absent reader as in Member.
  const bool there = value_->is_array() && index < value_->size();
  return Child(there ? &(*value_)[index] : &Absent(), std::to_string(index), there);
}

// Reads another value as if it stood at this place: problems are reported under the present path.
// The value must outlive the reader.
ContentReader ContentReader::Standing(const nlohmann::json& value) const {
  ContentReader here = *this;
  here.value_ = &value;
  here.present_ = true;
  return here;
}

ContentReader ContentReader::InFile(const nlohmann::json& document, std::string file) const {
  ContentReader start(record_, std::make_shared<const std::string>(std::move(file)), &document,
                      nullptr, {}, true);
  // Set at once because this reader has no parent, and Pointer() would otherwise follow a null
  // one. The record stays shared, so problems of the second file join those of the first.
  start.pointer_ = Start();
  return start;
}

// True for a member written as null as well.
bool ContentReader::Has(std::string_view key) const {
  return value_->is_object() && value_->find(key) != value_->end();
}

bool ContentReader::Problem(std::string_view problem) const {
  // Tested before the place is built: once reading has stopped, later problems are dropped and
  // cost no text.
  if (!Accepting()) return false;
  const std::string place = Place();
  record_->problems.push_back(place.empty() ? std::string(problem)
                                            : place + ": " + std::string(problem));
  // The result is false in every case, so a check can record its problem and fail in one return.
  return false;
}

// Takes the message as it is, without adding the place.
bool ContentReader::Report(std::string message) const {
  if (Accepting()) record_->problems.push_back(std::move(message));
  return false;
}

bool ContentReader::ok() const {
  return record_->problems.empty();
}

std::string ContentReader::error() const {
  return record_->problems.empty() ? std::string() : record_->problems.front();
}

const std::vector<std::string>& ContentReader::problems() const {
  return record_->problems;
}

bool ContentReader::Accepting() const {
  // With allProblems set, reading goes on after a failure; otherwise one recorded problem makes
  // this false for all readers on the record.
  return record_->problems.empty() || record_->options.allProblems;
}

bool ContentReader::ExpectObject(std::string_view problem) const {
  // Fails even for a proper object once reading has stopped, so the caller does not go on into it.
  if (!Accepting()) return false;
  return value_->is_object() || Problem(problem);
}

bool ContentReader::ExpectArray(std::string_view problem) const {
  if (!Accepting()) return false;
  return value_->is_array() || Problem(problem);
}

bool ContentReader::Required(std::string_view key) const {
  if (!Accepting()) return false;
  // Reported at the place of the object that lacks the key, not at the missing member's own path.
  return Has(key) || Problem("missing " + OutsideText::Quote(key));
}

bool ContentReader::AllowedKeys(std::initializer_list<std::string_view> keys,
                                std::string_view problem) const {
  if (!Accepting()) return false;
  // The wrong kind of value is for ExpectObject to report; here it has no keys to object to.
  if (!value_->is_object()) return true;
  bool known = true;
  for (const auto& [key, value] : value_->items()) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    known = false;
    // Reported through the member's reader, so the path ends in the unknown key itself.
    Member(key).Problem(problem.empty() ? "unknown key " + OutsideText::Quote(key)
                                        : std::string(problem));
    if (!Accepting()) break;
  }
  return known;
}

bool ContentReader::ReadNumber(double& value, const Range& range, std::string_view problem) const {
  if (!Accepting()) return false;
  // There is no test for absence here: an absent value is null, so it is reported as not being a
  // number.
  if (value_->is_number() && range.Contains(value_->get<double>())) {
    value = value_->get<double>();
    return true;
  }
  return Problem(problem.empty() ? WithRange("expected a number", range) : std::string(problem));
}

bool ContentReader::Integer(int& out, Range range, std::string_view problem) const {
  // Absent means optional: `out` keeps the caller's default and the read succeeds. The other
  // readers with this test behave the same.
  if (!present_) return true;
  if (!Accepting()) return false;
  std::optional<double> whole;
  // Unsigned is tested first because the library counts it as an integer too, and a value above
  // the signed range would turn negative as a long long. One too large for int leaves `whole`
  // empty and is reported.
  if (value_->is_number_unsigned()) {
    if (value_->get<unsigned long long>() <= std::numeric_limits<int>::max())
      whole = static_cast<double>(value_->get<unsigned long long>());
  } else if (value_->is_number_integer()) {
    whole = static_cast<double>(value_->get<long long>());
  } else if (value_->is_number_float() &&
             std::floor(value_->get<double>()) == value_->get<double>()) {
    whole = value_->get<double>();
  }
  // The limits of int are checked before the cast, whose result would be undefined for a value
  // such as 1e20.
  if (whole && *whole >= std::numeric_limits<int>::min() &&
      *whole <= std::numeric_limits<int>::max() && range.Contains(*whole)) {
    out = static_cast<int>(*whole);
    return true;
  }
  return Problem(problem.empty() ? WithRange("expected a whole number", range)
                                 : std::string(problem));
}

bool ContentReader::Bool(bool& out, std::string_view problem) const {
  if (!present_) return true;
  if (!Accepting()) return false;
  if (!value_->is_boolean()) return Problem(problem.empty() ? "expected true or false" : problem);
  out = value_->get<bool>();
  return true;
}

bool ContentReader::Text(std::string& out, std::string_view problem) const {
  if (!present_) return true;
  if (!Accepting()) return false;
  if (!value_->is_string()) return Problem(problem.empty() ? "expected a text" : problem);
  out = value_->get<std::string>();
  return true;
}

template <int N, typename V>
bool ContentReader::ReadVector(V& out, std::string_view problem) const {
  if (!present_) return true;
  if (!Accepting()) return false;
  // One number fills every part, so 2 reads as (2, 2, 2) for a Vec3.
  if (value_->is_number()) {
    out = V(ToFloat(value_->get<double>()));
    return true;
  }
  // The whole list is checked before anything is written, so a bad element cannot leave `out` half
  // changed.
  const bool numbers =
      value_->is_array() && value_->size() == static_cast<size_t>(N) &&
      std::all_of(value_->begin(), value_->end(), [](const auto& e) { return e.is_number(); });
  if (!numbers)
    return Problem(!problem.empty() ? problem : N == 2 ? "expected [x, y]" : "expected [x, y, z]");
  for (int i = 0; i < N; ++i) out[i] = ToFloat((*value_)[static_cast<size_t>(i)].get<double>());
  return true;
}

bool ContentReader::Vec2(glm::vec2& out, std::string_view problem) const {
  return ReadVector<2>(out, problem);
}

bool ContentReader::Vec3(glm::vec3& out, std::string_view problem) const {
  return ReadVector<3>(out, problem);
}

bool ContentReader::Colour(glm::vec3& out, std::string_view problem) const {
  if (!present_) return true;
  if (!Accepting()) return false;
  // A fourth number is accepted and checked but not stored, as `out` has three parts.
  const bool numbers =
      value_->is_array() && (value_->size() == 3 || value_->size() == 4) &&
      std::all_of(value_->begin(), value_->end(), [](const auto& e) { return e.is_number(); });
  if (!numbers)
    return Problem(problem.empty() ? "expected a colour of 3 or 4 numbers 0..1" : problem);
  // Numbers outside the range are clamped rather than reported: 1.5 becomes 1 and -0.2 becomes 0.
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp(ToFloat((*value_)[static_cast<size_t>(i)].get<double>()), 0.0f, 1.0f);
  return true;
}

bool ContentReader::Integer(std::string_view key, int& out, Range range,
                            std::string_view problem) const {
  return !Has(key) || Member(key).Integer(out, range, problem);
}

// The keyed readers look the member up once and read a good value in place; only a value
// that must be reported gets a reader of its own (and with it the pointer of its place).
const nlohmann::json* ContentReader::FindMember(std::string_view key) const {
  if (!value_->is_object()) return nullptr;
  const auto it = value_->find(key);
  return it == value_->end() ? nullptr : &*it;
}

bool ContentReader::Bool(std::string_view key, bool& out, std::string_view problem) const {
  const nlohmann::json* value = FindMember(key);
  if (!value) return true;
  // Accepting() is part of the test so that a good value is still refused after reading has
  // stopped; the call below then returns false.
  if (value->is_boolean() && Accepting()) {
    out = value->get<bool>();
    return true;
  }
  return Member(key).Bool(out, problem);
}

bool ContentReader::Text(std::string_view key, std::string& out, std::string_view problem) const {
  const nlohmann::json* value = FindMember(key);
  if (!value) return true;
  if (value->is_string() && Accepting()) {
    // Taken by reference, so the text is copied once, straight into `out`.
    out = value->get_ref<const std::string&>();
    return true;
  }
  return Member(key).Text(out, problem);
}

bool ContentReader::Vec2(std::string_view key, glm::vec2& out, std::string_view problem) const {
  return !Has(key) || Member(key).Vec2(out, problem);
}

bool ContentReader::Vec3(std::string_view key, glm::vec3& out, std::string_view problem) const {
  const nlohmann::json* value = FindMember(key);
  if (!value) return true;
  // Only a list of exactly three numbers takes the short way. A single number is valid too, but
  // falls through to the member's reader, which spreads it over the three parts.
  if (value->is_array() && value->size() == 3 && Accepting()) {
    const auto& v = *value;
    if (v[0].is_number() && v[1].is_number() && v[2].is_number()) {
      for (size_t i = 0; i < 3; ++i) out[static_cast<int>(i)] = ToFloat(v[i].get<double>());
      return true;
    }
  }
  return Member(key).Vec3(out, problem);
}

bool ContentReader::Colour(std::string_view key, glm::vec3& out, std::string_view problem) const {
  return !Has(key) || Member(key).Colour(out, problem);
}

// A double beyond the range of float, such as 1e39, becomes infinity of its sign, because casting
// it would be undefined.
float ContentReader::ToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

std::string ContentReader::Place(const std::string& file, const std::string& pointer) {
  // The root's empty pointer is shown as "/", so the message does not end in nothing.
  return file + " at " + OutsideText::Escape(pointer.empty() ? "/" : pointer, 400);
}

std::string ContentReader::PointerStep(std::string_view key) {
  std::string out;
  // JSON Pointer escaping: "a/b~c" becomes "a~1b~0c". Each character is handled once, so the "~"
  // of an added "~1" is not escaped again.
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Nothing means the document fits. An empty string is a real answer, the root itself, which
// happens when `levels` is 0.
std::optional<std::string> ContentReader::DeeperThan(const nlohmann::json& document, int levels) {
  std::string pointer;
  if (WithinNesting(document, 0, levels, pointer)) return std::nullopt;
  return pointer;
}

bool ContentReader::ReadFile(const std::filesystem::path& file, nlohmann::json& out,
                             std::string& error, int maxNesting) {
  std::string text;
  return ReadText(file, text, error) && ParseText(file, text, out, error, maxNesting);
}

bool ContentReader::ReadText(const std::filesystem::path& file, std::string& text,
                             std::string& error) {
  // Opened at its end so that tellg gives the size, and in binary so that size and byte positions
  // match the file's bytes.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    error = file.string() + ": cannot read the file";
    return false;
  }
  // Read at its size in one go: a string stream would hold the text twice.
  text.clear();
  const std::streamoff size = in.tellg();
  // An empty file leaves `text` empty and succeeds here; ParseText then refuses it as JSON.
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    // Cut to what was really read, in case the file got shorter after its size was taken. A short
    // read does not set bad(), so it is no error here.
    text.resize(static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = file.string() + ": cannot read the file";
    return false;
  }
  return true;
}

bool ContentReader::ParseText(const std::filesystem::path& file, const std::string& text,
                              nlohmann::json& out, std::string& error, int maxNesting) {
  // Most files are well formed and shallow: measured while parsing, they need no second walk.
  try {
    WithinLevels sax(out, maxNesting);
    if (nlohmann::json::sax_parse(text, &sax)) return true;
  } catch (const nlohmann::json::exception&) {
  }
  // The failed pass may have left half a document in `out`; the caller must not see it.
  out = nullptr;
  // Otherwise the whole document is read again, to name the problem as always.
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    // Drops the library's own prefix and position, since the message already gives line and
    // column.
    const auto syntax = what.find("syntax error");
    error = file.string() + ":" + LineAndColumn(text, e.byte) + ": not valid JSON (" +
            OutsideText::Escape(syntax == std::string::npos ? what : what.substr(syntax), 200) +
            ")";
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double, among others: the reader's other errors.
    error = file.string() + ": not readable JSON (" + OutsideText::Escape(e.what(), 200) + ")";
    return false;
  }
  // A document that parses now was refused for its depth. With a limit of 2, [[[1]]] is reported
  // at "/0/0".
  if (const auto deep = DeeperThan(out, maxNesting)) {
    error = Place(file.string(), *deep) + ": nested deeper than " + std::to_string(maxNesting) +
            " levels";
    out = nullptr;
    return false;
  }
  return true;
}

}  // namespace engine
