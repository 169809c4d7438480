/*
 * Shows advertisements and the banner with interface objects that Build makes on first use and
 * that are afterwards only switched on and off. ShowAd resets the shared panel for the kind at
 * hand, Update counts down and then reveals the close button, and HideAd puts the panel away. The
 * close and skip buttons go through Answer to Advertising::AnswerPending and hide nothing
 * themselves. The banner has a separate root, so it comes and goes independently of the panel.
 */
#include "engine/services/AdOverlay.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr glm::vec4 kScreenColor{0.04f, 0.05f, 0.08f, 1.0f};
constexpr glm::vec4 kBannerColor{0.16f, 0.18f, 0.24f, 0.92f};
constexpr glm::vec4 kButtonColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kButtonTextColor{0.08f, 0.09f, 0.12f, 1.0f};
constexpr glm::vec4 kDimTextColor{0.7f, 0.74f, 0.8f, 1.0f};
constexpr float kBannerHeight = 150.0f;  // reference units of a 1080 x 1920 canvas

// With both anchors on one point, `size` is the rectangle's real size and `position` runs from
// that point to its centre.
void Place(RectTransform& rect, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = glm::vec2(0.5f);
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
}

}  // namespace

// Creates no objects yet. Both references must outlive the overlay, as its destructor still uses
// the runtime.
AdOverlay::AdOverlay(Runtime& runtime, Advertising& ads) : runtime_(runtime), ads_(ads) {}

AdOverlay::~AdOverlay() {
  // The listeners capture `this`, while the objects live on until the end of the frame, so they
  // are removed first; a late click would otherwise call into a destroyed overlay. If Build never
  // ran, the references are empty and nothing happens.
  if (auto* b = close_.get())
    if (auto* button = b->GetComponent<Button>()) button->RemoveClickListener(closeListener_);
  if (auto* b = skip_.get())
    if (auto* button = b->GetComponent<Button>()) button->RemoveClickListener(skipListener_);
  if (Object* root = root_.get()) runtime_.Destroy(*root);
  if (Object* root = bannerRoot_.get()) runtime_.Destroy(*root);
}

Object& AdOverlay::MakePanel(const std::string& name, Object* parent) {
  Object& object = runtime_.CreateObject(name, parent);
  object.AddComponent<RectTransform>();
  return object;
}

Text& AdOverlay::MakeLabel(const std::string& name, Object& parent, const std::string& text,
                           float fontSize) {
  Object& object = MakePanel(name, &parent);
  // Fills the parent by default, which suits button captions; the labels on the panel are given a
  // place of their own afterwards.
  object.GetComponent<RectTransform>()->Stretch();
  auto& label = *object.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = TextAlignment::MiddleCenter;
  return label;
}

// Leaves size and position to the caller. The caption is a child object, named after the button
// with "Label" added.
Button& AdOverlay::MakeButton(const std::string& name, Object& parent, const std::string& label) {
  Object& object = MakePanel(name, &parent);
  auto& image = *object.AddComponent<Image>();
  image.color = kButtonColor;
  image.cornerRadius = 24.0f;
  auto& button = *object.AddComponent<Button>();
  Text& text = MakeLabel(name + "Label", object, label, 52.0f);
  text.color = kButtonTextColor;
  text.bold = true;
  return button;
}

// Made on first need rather than at start, so runs that never show an advertisement carry
// no extra objects.
bool AdOverlay::Build() {
  // root_ alone marks the overlay as built, so repeated calls from ShowAd and ShowBanner cost
  // nothing.
  if (root_) return true;
  Object& root = runtime_.CreateObject(kRootName);
  runtime_.DontDestroyOnLoad(root);
  root.AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root_ = &root;

  // Shown only with the banner: a shown underPopups canvas reorders the popups below it.
  Object& bannerRoot = runtime_.CreateObject(kBannerRootName);
  runtime_.DontDestroyOnLoad(bannerRoot);
  // Inactive until ShowBanner. The other root stays active and hides its panel instead.
  bannerRoot.SetActive(false);
  auto& bannerCanvas = *bannerRoot.AddComponent<Canvas>();
  bannerCanvas.sortingOrder = kBannerSortingOrder;
  bannerCanvas.underPopups = true;
  bannerRoot_ = &bannerRoot;

  Object& banner = MakePanel("AdvertisementBanner", &bannerRoot);
  auto& bannerImage = *banner.AddComponent<Image>();
  bannerImage.color = kBannerColor;
  bannerImage.raycastTarget = false;  // decoration only: the game's controls stay usable
  MakeLabel("AdvertisementBannerText", banner, "Advertisement", 44.0f).color = kDimTextColor;
  banner_ = &banner;

  Object& panel = MakePanel("AdvertisementScreen", &root);
  panel.SetActive(false);
  panel.GetComponent<RectTransform>()->Stretch();
  panel.AddComponent<Image>()->color = kScreenColor;  // also keeps taps off the game below
  Text& title = MakeLabel("AdvertisementTitle", panel, "Advertisement", 96.0f);
  title.bold = true;
  Place(*title.GetComponent<RectTransform>(), {0.5f, 0.62f}, {0.0f, 0.0f}, {900.0f, 160.0f});
  Text& kind = MakeLabel("AdvertisementKind", panel, "", 48.0f);
  kind.color = kDimTextColor;
  Place(*kind.GetComponent<RectTransform>(), {0.5f, 0.55f}, {0.0f, 0.0f}, {900.0f, 90.0f});
  // Objects are remembered rather than components; ShowAd and Update look up the Text each time
  // they write to it.
  kindLabel_ = &kind.object();
  Text& countdown = MakeLabel("AdvertisementCountdown", panel, "", 140.0f);
  Place(*countdown.GetComponent<RectTransform>(), {0.5f, 0.42f}, {0.0f, 0.0f}, {400.0f, 200.0f});
  countdown_ = &countdown.object();

  Button& close = MakeButton("AdvertisementClose", panel, "Close");
  Place(*close.GetComponent<RectTransform>(), {0.5f, 0.3f}, {0.0f, 0.0f}, {420.0f, 140.0f});
  // Closing counts as completed for both kinds, because the button appears only once the countdown
  // has run out.
  closeListener_ = close.AddClickListener([this] { Answer(true); });
  close_ = &close.object();
  Button& skip = MakeButton("AdvertisementSkip", panel, "Skip");
  // Measured from the top right corner: half the width is 130, so the button's right edge ends 40
  // units inside the screen.
  Place(*skip.GetComponent<RectTransform>(), {1.0f, 1.0f}, {-170.0f, -200.0f}, {260.0f, 110.0f});
  skipListener_ = skip.AddClickListener([this] { Answer(false); });
  skip_ = &skip.object();
  adPanel_ = &panel;
  return true;
}

void AdOverlay::Answer(bool completed) {
  std::string error;
  // A refused answer is only logged, and the panel stays as it was.
  if (!ads_.AnswerPending(completed, error)) Log::EngineWarning("advertising: " + error);
}

void AdOverlay::ShowAd(AdKind kind) {
  if (!Build()) return;
  kind_ = kind;
  // The panel is reused, so an interstitial must clear the line a rewarded advertisement left
  // behind.
  kindLabel_->GetComponent<Text>()->text =
      kind == AdKind::Rewarded ? "Watch to the end for your reward" : "";
  // Update only ever switches the close button on and the countdown off, so both are reset here
  // for each new advertisement.
  close_->SetActive(false);
  skip_->SetActive(kind == AdKind::Rewarded);
  countdown_->SetActive(true);
  adPanel_->SetActive(true);
  // Writes the first number at once, so the last advertisement's text is not seen. The panel must
  // already be active, or Update returns early; with a countdown of zero the close button appears
  // immediately.
  Update(0.0f, ads_.config().overlayCountdownSeconds);
}

void AdOverlay::Update(float secondsShown, float countdownSeconds) {
  if (!adPanel_ || !adPanel_->activeSelf()) return;
  const float left = countdownSeconds - secondsShown;
  if (left > 0.0f) {
    // Rounded up, so 4.2 seconds left reads 5 and the last fraction reads 1; 0 is never shown.
    countdown_->GetComponent<Text>()->text = std::to_string(static_cast<int>(std::ceil(left)));
    return;
  }
  // Checking the state first means each switch is made once, not on every later frame.
  if (countdown_->activeSelf()) countdown_->SetActive(false);
  if (!close_->activeSelf()) close_->SetActive(true);
}

void AdOverlay::HideAd() {
  // Countdown and buttons keep their state, which the next ShowAd resets.
  if (Object* panel = adPanel_.get()) panel->SetActive(false);
}

void AdOverlay::ShowBanner(BannerPosition position) {
  if (!Build()) return;
  const bool top = position == BannerPosition::Top || position == BannerPosition::TopLeft ||
                   position == BannerPosition::TopRight;
  // Top and Bottom span the whole width; the other positions get a fixed 640 units.
  const bool wide = position == BannerPosition::Top || position == BannerPosition::Bottom;
  const float x =
      position == BannerPosition::TopLeft || position == BannerPosition::BottomLeft     ? 0.0f
      : position == BannerPosition::TopRight || position == BannerPosition::BottomRight ? 1.0f
                                                                                        : 0.5f;
  auto& rect = *banner_->GetComponent<RectTransform>();
  // For a wide banner the anchors sit at 0 and 1, so a width delta of 0 means the full width of
  // the canvas.
  rect.anchorMin = {wide ? 0.0f : x, top ? 1.0f : 0.0f};
  rect.anchorMax = {wide ? 1.0f : x, top ? 1.0f : 0.0f};
  // The pivot matches the anchored edge, so a zero offset keeps the banner flush: BottomRight
  // gives (1, 0), its own lower right corner on the canvas's.
  rect.pivot = {x, top ? 1.0f : 0.0f};
  rect.anchoredPosition = {0.0f, 0.0f};
  rect.sizeDelta = {wide ? 0.0f : 640.0f, kBannerHeight};
  // Activated last, once the banner is in its new place.
  bannerRoot_->SetActive(true);
}

void AdOverlay::HideBanner() {
  // Does nothing if no banner or advertisement was ever shown, since hiding does not call Build.
  if (Object* root = bannerRoot_.get()) root->SetActive(false);
}

}  // namespace engine
