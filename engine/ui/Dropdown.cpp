/*
 * Keeps a chosen index, mirrors it in the caption, and builds the open list on demand from
 * ordinary scene objects. Show makes the blocker, then the list, then one item per option; taps on
 * them come back through OnListTapped, which closes the list and hands a chosen index to SetValue.
 * m_list and m_blocker refer to what is open, and m_list alone decides isShown. Hide also runs on
 * disable and destroy, so an open list does not stay behind without its dropdown.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownListItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float kLabelInset = 10.0f;  // [canvas units] text margin inside a row

// Makes the new rect fill its parent: the anchors sit in opposite corners and sizeDelta adds
// nothing.
RectTransform& Stretch(Object& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

}  // namespace

// value() passes through here at each read, because options is a public field and may shrink after
// m_value was stored.
int Dropdown::Constrain(int value) const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int value) {
    // Compares clamped values: with three options and 2 chosen, SetValue(9) clamps to 2 again and
    // onValueChanged does not run.
    int previous = this->value();
    SetValueWithoutNotify(value);
    if (this->value() != previous) onValueChanged.Invoke(this->value());
}

void Dropdown::SetValueWithoutNotify(int value) {
    m_value = Constrain(value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& added) {
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Otherwise an old index of 4 would take effect again once five or more options had been
    // added.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get())
        caption->text = options.empty() ? std::string() : options[static_cast<size_t>(value())];
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (isShown()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnListTapped(int index) {
    // Closes first, so handlers run by SetValue already find the list closed.
    Hide();
    if (index >= 0) SetValue(index);
}

// The list object gets a DropdownListItem as well, with its index left at -1, so a tap that
// reaches it instead of a row only closes the list.
Object& Dropdown::MakeListObject(const char* name, Object& canvasObject) {
    Object& made = runtime().CreateObject(name, canvasObject.scene());
    made.transform().SetParent(&canvasObject.transform(), false);
    auto& item = made.AddComponent<DropdownListItem>();
    item.owner = Ref<Dropdown>(this);
    return made;
}

void Dropdown::Show() {
    auto* own = object().GetComponent<RectTransform>();
    Canvas* canvas = own ? own->canvas() : nullptr;
    if (isShown() || !canvas || options.empty()) return;
    Object& canvasObject = canvas->object();

    // Made before the list, so that the list follows it under the canvas and is drawn over it.
    Object& blocker = MakeListObject("Dropdown Blocker", canvasObject);
    Stretch(blocker);
    // Fully transparent but still needed: the pointer hits only graphics, so a blocker without one
    // would catch no taps.
    blocker.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};
    m_blocker = blocker.ref();

    UIRect anchor = own->canvasRect();
    float rowHeight = itemHeight > 0.0f ? itemHeight : anchor.height;
    float listHeight = rowHeight * static_cast<float>(options.size());
    Object& list = MakeListObject("Dropdown List", canvasObject);
    auto& listRect = list.AddComponent<RectTransform>();
    listRect.anchorMin = listRect.anchorMax = {0.0f, 0.0f};
    // y points up and anchor.y is the dropdown's lower edge, so the list hangs directly below it:
    // three rows of 30 under a dropdown at y 200 start at y 110.
    listRect.SetCanvasRect({anchor.x, anchor.y - listHeight, anchor.width, listHeight});
    list.AddComponent<Image>().color = listColor;
    m_list = list.ref();
    for (size_t i = 0; i < options.size(); ++i) MakeItem(list, static_cast<int>(i), rowHeight);
}

void Dropdown::MakeItem(Object& list, int index, float height) {
    Object& item = runtime().CreateObject("Item " + std::to_string(index), list.scene());
    item.transform().SetParent(&list.transform(), false);
    auto& rect = item.AddComponent<RectTransform>();
    // The row hangs from the list's top edge by its own top edge, so with a height of 30 the row
    // of index 2 begins 60 units down. Its width follows the list's.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {0.0f, height};
    rect.anchoredPosition = {0.0f, -height * static_cast<float>(index)};
    auto& background = item.AddComponent<Image>();
    background.color = listColor;
    auto& row = item.AddComponent<DropdownListItem>();
    row.owner = Ref<Dropdown>(this);
    row.index = index;
    row.colors.highlightedColor = row.colors.pressedColor = {0.8f, 0.85f, 1.0f, 1.0f};

    Object& label = runtime().CreateObject("Label", list.scene());
    label.transform().SetParent(&item.transform(), false);
    Stretch(label).SetOffsetMin({kLabelInset, 0.0f});
    label.GetComponent<RectTransform>()->SetOffsetMax({-kLabelInset, 0.0f});
    auto& text = label.AddComponent<Text>();
    text.text = options[static_cast<size_t>(index)];
    text.alignment = TextAnchor::MiddleLeft;
    if (const Text* caption = captionText.get()) {
        text.fontSize = caption->fontSize;
        text.color = caption->color;
    }
    // Rows are built anew at each opening, so the bold one matches the value at that moment.
    if (index == value()) text.bold = true;
}

void Dropdown::Hide() {
    if (Object* list = m_list.get()) runtime().Destroy(*list);
    if (Object* blocker = m_blocker.get()) runtime().Destroy(*blocker);
    // Resetting both refs makes isShown false by the time Hide returns, and lets a repeated Hide
    // find nothing to destroy.
    m_list.Reset();
    m_blocker.Reset();
}

void Dropdown::Awake() {
    // Brings a loaded value into range and fills the caption without running onValueChanged.
    SetValueWithoutNotify(m_value);
}
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}
void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::Reflect(TypeBuilder<Dropdown>& type) {
    type.Name("Dropdown");
    ReflectSelectable(type);
    type.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::m_value)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("listColor", &Dropdown::listColor)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("SetValue", &Dropdown::SetValue, "value")
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

}  // namespace engine
