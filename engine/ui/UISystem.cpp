/*
 * Runs layout, input and drawing over the enabled canvases. Update lays out, sends pointer events
 * and passes on keyboard text, while the overlay signal lays out again and fills the draw list.
 * Both rest on RootCanvases, which filters and sorts m_canvases, and on WalkActive, which fixes
 * the order within a canvas. Raycast and BuildDrawList share DrawOrder, so what is painted last is
 * hit first.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventDispatcher.h"
#include "engine/ui/UIScriptCommands.h"

namespace engine {
namespace {

// Visits `object` and its active descendants, parents first, siblings in order.
template <typename Visit>
void WalkActive(const Object& object, const Visit& visit) {
    // Returning here skips the whole subtree, so testing each object's own flag is enough for
    // everything below the starting object.
    if (!object.activeSelf() || object.isDestroying()) return;
    visit(object);
    for (const Transform* child : object.transform().children()) WalkActive(child->object(), visit);
}

}  // namespace

UISystem::UISystem(Runtime& runtime)
    : m_runtime(runtime), m_events(std::make_unique<UIEventDispatcher>(*this)) {
    RegisterUIScriptCommands();
    Graphics& graphics = runtime.graphics();
    // The lambda captures `this`, so the connection is held as a member and does not outlive the
    // system.
    m_overlay = ScopedConnection(graphics.buildingOverlay,
                                 graphics.buildingOverlay.Add([this](DrawList2D& list) {
                                     Layout();
                                     BuildDrawList(list);
                                 }));
}

// Defined here because the header only forward-declares UIEventDispatcher, and unique_ptr needs
// the complete type to delete it.
UISystem::~UISystem() = default;

glm::vec2 UISystem::screenSize() const {
    if (m_screenSize) return *m_screenSize;
    return glm::vec2(m_runtime.graphics().screenSize());
}

UIRect UISystem::safeArea() const {
    glm::vec2 screen = screenSize();
    const ScreenInsets& insets = m_runtime.graphics().safeAreaInsets();
    glm::vec2 min{insets.left, insets.top};
    // Opposite insets that overlap collapse to an empty rect, not a negative one: on a height of
    // 200 with top 150 and bottom 100, max y would be 100 and is raised to 150. The clamps below
    // then keep both corners on the screen.
    glm::vec2 max = glm::max(min, screen - glm::vec2(insets.right, insets.bottom));
    return UIRect::FromMinMax(glm::min(min, screen), glm::min(max, screen));
}

void UISystem::AddCanvas(Canvas& canvas) {
    // Handle serials grow with creation, so this keeps the order of the scene.
    auto later = std::upper_bound(
        m_canvases.begin(), m_canvases.end(), canvas.handle().serial,
        [](uint32_t serial, const Canvas* other) { return serial < other->handle().serial; });
    m_canvases.insert(later, &canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : m_canvases) {
        if (!canvas->isDestroying() && canvas->isRootCanvas()) roots.push_back(canvas);
    }
    // The sort must be stable: canvases with equal sortingOrder keep the creation order of
    // m_canvases.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

void UISystem::Layout() {
    // Iterates over a fresh vector, so a canvas that joins or leaves m_canvases meanwhile does not
    // disturb the loop. Parents go first because their groups can set the rects that child groups
    // then fill.
    for (Canvas* canvas : RootCanvases()) {
        WalkActive(canvas->object(), [](const Object& object) {
            for (LayoutGroup* group : object.GetComponents<LayoutGroup>()) {
                if (group->isActiveAndEnabled()) group->ApplyLayout();
            }
        });
    }
}

std::vector<Graphic*> UISystem::DrawOrder() const {
    std::vector<Graphic*> order;
    for (Canvas* canvas : RootCanvases()) {
        WalkActive(canvas->object(), [&](const Object& object) {
            for (Graphic* graphic : object.GetComponents<Graphic>()) {
                // Graphics without a rect are left out here, which lets Raycast and BuildDrawList
                // use rectTransform() without a null check. Nested canvases need no loop of their
                // own, as the walk from their root reaches them.
                if (graphic->isActiveAndEnabled() && graphic->rectTransform())
                    order.push_back(graphic);
            }
        });
    }
    return order;
}

Graphic* UISystem::Raycast(glm::vec2 screenPoint) const {
    std::vector<Graphic*> order = DrawOrder();
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        Graphic* graphic = *at;
        if (!graphic->raycastTarget) continue;
        if (!graphic->rectTransform()->screenRect().Contains(screenPoint)) continue;
        // A group that lets touches through does not end the search; the next graphic below is
        // tried.
        if (CanvasGroup::EffectOn(graphic->object()).blocksRaycasts) return graphic;
    }
    return nullptr;
}

void UISystem::BuildDrawList(DrawList2D& list) const {
    for (const Graphic* graphic : DrawOrder()) {
        const RectTransform* rect = graphic->rectTransform();
        const Canvas* canvas = rect->canvas();
        float alpha = CanvasGroup::EffectOn(graphic->object()).alpha;
        // A canvas is needed for its scale factor, and graphics faded out by their groups add
        // nothing to the list.
        if (!canvas || alpha <= 0.0f) continue;
        graphic->Draw(list, rect->screenRect(), canvas->scaleFactor(), graphic->DrawColor(alpha));
    }
}

InputField* UISystem::focusedField() const {
    return m_focused.get();
}

void UISystem::SetFocus(InputField* field) {
    InputField* previous = m_focused.get();
    if (previous == field) return;
    // Changed before the event runs, so an onEndEdit listener sees the new focus, and a SetFocus
    // call it makes itself is not overwritten.
    m_focused = Ref<InputField>(field);
    if (previous) previous->onEndEdit.Invoke(previous->text());
}

void UISystem::Update() {
    // The order matters: hit tests need current rects, and a focus moved by this frame's pointer
    // events already decides which field gets the text.
    Layout();
    m_events->Process(m_runtime.input().pointers());
    ApplyTextEntry();
}

void UISystem::ApplyTextEntry() {
    InputField* field = focusedField();
    // A field that was disabled or hidden gives up the focus, which runs its onEndEdit; this
    // frame's text is not applied to it.
    if (field && !field->isActiveAndEnabled()) {
        SetFocus(nullptr);
        return;
    }
    const TextEntry& entry = m_runtime.input().textEntry();
    // Frames without typed text, backspaces or a submit do not touch the field.
    if (!field || (entry.typed().empty() && entry.backspaces() == 0 && !entry.submitted())) return;
    field->ApplyTextEntry(entry.typed(), entry.backspaces(), entry.submitted());
}

}  // namespace engine
