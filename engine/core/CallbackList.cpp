/*
 * Stores, checks and runs calls that name their target, type and method by text. Read tests each
 * entry against the type registry before it accepts the list; Invoke looks the same names up
 * again, since a target can disappear in between. An argument that refers to an object is kept
 * twice, as the JSON that was written and as a resolved reference; ArgumentResolver supplies the
 * second while the method decodes the first. Copy maps both references of an entry to the objects
 * of the new tree.
 */
#include "engine/core/CallbackList.h"

#include <algorithm>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SafeCall.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

/// Hands the argument's resolved object to the method's codec.
class ArgumentResolver : public RefResolver {
 public:
  explicit ArgumentResolver(const ObjectRef& object) : object_(object) {}
  // The JSON is ignored: the object was found when the list was read, so the reference text is not
  // looked up again at call time.
  std::shared_ptr<Object> Resolve(const nlohmann::json&, std::string& error) const override {
    auto o = object_.lock();
    if (!o) error = "the argument's object is gone";
    return o;
  }

 private:
  // Held by reference, so the ObjectRef must outlive the resolver; Invoke passes one from its own
  // copy of the entries.
  const ObjectRef& object_;
};

bool IsReference(const nlohmann::json& j) {
  return j.is_object() && j.contains("ref");
}

// Places inside a list, which the caller names by its field: "entry 2".
std::string EntryPlace(const std::string&, const std::string& pointer) {
  // The pointer "/2/component" gives "2", the text between its first two slashes; "/2" has no
  // second slash and gives the rest. The list itself has an empty pointer and gets no place.
  if (pointer.empty()) return {};
  const auto end = pointer.find('/', 1);
  return "entry " + pointer.substr(1, end == std::string::npos ? end : end - 1);
}

/// The entry's written shape: its names, before anything is looked up.
bool ReadEntry(const ContentReader& item, CallbackEntry& e) {
  constexpr const char* kShape = "expected {target, component, method, argument}";
  // This has to come first: Text passes over a missing member and would leave the name empty, and
  // Read indexes "target" without testing for it again.
  if (!item.json().is_object() || !item.Has("target") ||
      !item.Member("component").json().is_string() || !item.Member("method").json().is_string())
    return item.Problem(kShape);
  return item.AllowedKeys({"target", "component", "method", "argument"}) &&
         item.Text("component", e.component) && item.Text("method", e.method);
}

}  // namespace

void CallbackList::Add(Object& target, std::string component, std::string method,
                       nlohmann::json argument) {
  CallbackEntry e;
  e.target = &target;
  e.component = std::move(component);
  e.method = std::move(method);
  // Null, the default, means a call without argument. It must be tested before the move below,
  // which leaves `argument` null.
  e.hasArgument = !argument.is_null();
  e.argument = std::move(argument);
  entries.push_back(std::move(e));
}

void CallbackList::Invoke() const {
  // A list whose calls lead back to it (a button that clicks itself, two relays clicking each
  // other) would run until the stack ran out: the call made again is skipped.
  thread_local std::vector<const CallbackList*> running;
  if (std::find(running.begin(), running.end(), this) != running.end()) {
    const std::string first = entries.empty()
                                  ? ""
                                  : " (" + entries[0].component + "." + entries[0].method +
                                        (entries.size() > 1 ? ", ...)" : ")");
    Log::EngineError("callback list" + first + ": its calls lead back to it; the repeated call " +
                     "is skipped");
    return;
  }
  running.push_back(this);
  // Popped by a destructor, so an exception out of a call also takes the list off; left on, it
  // would make later calls of Invoke look like repeats.
  struct Leave {
    ~Leave() { running.pop_back(); }
  } leave;
  // Copy: a call may change the list (a button rewired by its own click).
  const auto calls = entries;
  for (const auto& e : calls) {
    Object* target = e.target.get();
    if (!target) {
      Log::EngineError("callback " + e.component + "." + e.method + ": its target is gone");
      continue;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(e.component);
    // An unknown type name ends in the same empty result, and the same message, as an object that
    // lacks the component.
    const auto subject = type && type->on ? type->on(*target) : std::nullopt;
    if (!subject) {
      Log::EngineError("callback " + e.component + "." + e.method + ": '" + target->name() +
                       "' has no " + e.component);
      continue;
    }
    const MethodInfo* method = type->FindMethod(e.method);
    if (!method) {
      Log::EngineError("callback: " + e.component + " has no method " + e.method);
      continue;
    }
    ArgumentResolver resolver(e.argumentObject);
    auto call = [&] {
      auto err = method->call(*subject, e.hasArgument ? &e.argument : nullptr, &resolver);
      if (!err.empty()) Log::EngineError("callback " + e.component + "." + e.method + ": " + err);
    };
    // A component is called through SafeCall under the method's name; a subject that is no
    // component, such as the object itself, is called directly.
    if (Component* component = subject->component())
      SafeCall(*component, e.method, call);
    else
      call();
  }
}

nlohmann::json FieldCodec<CallbackList>::Write(const CallbackList& list) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& e : list.entries) {
    nlohmann::json j = {{"target", WriteObjectReference(e.target.get())},
                        {"component", e.component},
                        {"method", e.method}};
    // An object argument is written from the object it points to now, because the JSON kept from
    // reading may no longer name it correctly.
    if (e.hasArgument)
      j["argument"] =
          IsReference(e.argument) ? WriteObjectReference(e.argumentObject.get()) : e.argument;
    a.push_back(std::move(j));
  }
  return a;
}

std::string FieldCodec<CallbackList>::Read(const nlohmann::json& j, CallbackList& list,
                                           const RefResolver& r) {
  const ContentReader entries(j, {}, {.place = EntryPlace});
  if (!entries.ExpectArray("expected a list of {target, component, method, argument}"))
    return entries.error();
  // Filled apart and moved over at the end, so a bad entry leaves the caller's list as it was.
  CallbackList out;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& item = j[i];
    const std::string at = "entry " + std::to_string(i) + ": ";
    CallbackEntry e;
    // The item's reader shares its record of problems with `entries`, so what ReadEntry found is
    // fetched from there with its place already in the text.
    if (!ReadEntry(entries.Item(i), e)) return entries.error();
    std::string error;
    auto target = r.Resolve(item["target"], error);
    if (!target) return at + error;
    e.target = target;
    // Wrong wiring is found when the scene loads, not when the button is pressed.
    const TypeInfo* type = TypeRegistry::Instance().Find(e.component);
    if (!type) return at + "unknown component type \"" + e.component + "\"";
    const MethodInfo* method = type->FindMethod(e.method);
    if (!method) return at + e.component + " has no method \"" + e.method + "\"";
    // Past this test an arity of 1 guarantees that "argument" exists, which the const lookup below
    // relies on.
    if (method->arity == 1 && !item.contains("argument"))
      return at + e.component + "." + e.method + " needs an argument (" + method->argTypeName + ")";
    if (method->arity == 1 && method->checkArgument) {
      const auto err = method->checkArgument(item["argument"], r);
      if (!err.empty()) return at + e.component + "." + e.method + " argument: " + err;
    }
    // Kept whatever the arity; a written null counts as an argument here, unlike in Add.
    if (item.contains("argument")) {
      e.hasArgument = true;
      e.argument = item["argument"];
      if (IsReference(e.argument)) {
        auto argObject = r.Resolve(e.argument, error);
        if (!argObject) return at + "argument: " + error;
        e.argumentObject = argObject;
      }
    }
    out.entries.push_back(std::move(e));
  }
  list = std::move(out);
  return {};
}

void FieldCodec<CallbackList>::Copy(const CallbackList& src, CallbackList& dst,
                                    const RefRemap& remap) {
  // The plain copy still points at the source's objects; without the loop a copied button would go
  // on calling the original's target.
  dst = src;
  for (auto& e : dst.entries) {
    e.target = remap.Map(e.target.lock());
    e.argumentObject = remap.Map(e.argumentObject.lock());
  }
}

}  // namespace engine
