#include "engine/ui/ControlLayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Sub-pixel rounding of anchors is not a fault.
constexpr float kTolerance = 0.5f;

struct Shown {
    const Object* object;  // the control's, or the label's
    UIRect rect;
    const Graphic* covering;  // a picture drawn over part of it; null when none
};

bool IsWithin(const Object& object, const Object& ancestor) {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        if (&at->object() == &ancestor) return true;
    }
    return false;
}

bool Encloses(const UIRect& outer, const UIRect& inner) {
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.max().x <= outer.max().x + kTolerance &&
           inner.max().y <= outer.max().y + kTolerance;
}

bool Overlap(const UIRect& a, const UIRect& b) {
    glm::vec2 low = glm::max(a.min(), b.min());
    glm::vec2 high = glm::min(a.max(), b.max());
    return high.x - low.x > kTolerance && high.y - low.y > kTolerance;
}

std::string Describe(const UIRect& rect) {
    return fmt::format("({:.0f}, {:.0f})–({:.0f}, {:.0f})", rect.x, rect.y, rect.max().x,
                       rect.max().y);
}

// What is drawn above an item and overlaps it: a picture covering the whole safe area hides the
// item (a modal's dim), any other one covers part of it, which is a fault. Labels and controls
// above are overlaps of their own, checked between items.
struct Above {
    bool hidden = false;
    const Graphic* covering = nullptr;
};

Above DrawnAbove(const Object& item, const UIRect& rect, const UIRect& safe,
                 const std::vector<Graphic*>& order, std::vector<Graphic*>::const_iterator own) {
    Above above;
    for (auto at = own + 1; at != order.end(); ++at) {
        const Graphic& graphic = **at;
        if (dynamic_cast<const Text*>(&graphic) || IsWithin(graphic.object(), item)) continue;
        if (graphic.DrawColor(CanvasGroup::EffectOn(graphic.object()).alpha).a <= 0.0f) continue;
        UIRect drawn = graphic.rectTransform()->screenRect();
        if (!Overlap(drawn, rect)) continue;
        if (Encloses(drawn, safe)) return {true, nullptr};
        if (!above.covering && !graphic.object().GetComponentInParent<Selectable>())
            above.covering = &graphic;
    }
    return above;
}

// The box a label's lines take inside its rect, placed as its alignment says, less the font's
// spacing above the capitals and below the baseline (about a fifth of the size each), so two
// lines of text set close together do not count as overlapping.
UIRect LinesOf(const Text& text, const UIRect& rect) {
    const Canvas* canvas = text.rectTransform()->canvas();
    float size = text.fontSize * (canvas ? canvas->scaleFactor() : 1.0f);
    glm::vec2 lines = Fonts::Measure(text.text, size, text.bold, text.wrap ? rect.width : 0.0f);
    glm::vec2 place{float(int(text.alignment) % 3) * 0.5f, float(int(text.alignment) / 3) * 0.5f};
    glm::vec2 min = rect.min() + (rect.size() - lines) * place;
    float spacing = std::min(0.2f * size, 0.25f * lines.y);
    return {min.x, min.y + spacing, lines.x, lines.y - 2.0f * spacing};
}

// What a graphic shows as an item of the check: its control, or its own lines for a label;
// nothing for a picture outside any control.
const Object* ItemOf(const Graphic& graphic) {
    if (const auto* control = graphic.object().GetComponentInParent<Selectable>())
        return control->isActiveAndEnabled() ? &control->object() : nullptr;
    const auto* text = dynamic_cast<const Text*>(&graphic);
    return text && !text->text.empty() ? &graphic.object() : nullptr;
}

std::vector<Shown> ShownItems(UISystem& ui, const Object* root, const UIRect& safe) {
    std::vector<Graphic*> order = ui.DrawOrder();
    std::vector<Shown> shown;
    std::vector<const Object*> seen;
    for (auto at = order.begin(); at != order.end(); ++at) {
        const Object* item = ItemOf(**at);
        if (!item || std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
        seen.push_back(item);
        const auto* rect = item->GetComponent<RectTransform>();
        if (!rect || (root && !IsWithin(*item, *root))) continue;
        if (CanvasGroup::EffectOn(*item).alpha <= 0.0f) continue;
        UIRect screen = rect->screenRect();
        if (item == &(*at)->object()) {
            if (const auto* text = dynamic_cast<const Text*>(*at)) screen = LinesOf(*text, screen);
        }
        Above above = DrawnAbove(*item, screen, safe, order, at);
        if (!above.hidden) shown.push_back({item, screen, above.covering});
    }
    return shown;
}

}  // namespace

ControlLayoutReport CheckControlLayout(UISystem& ui, const Object* root) {
    ui.Layout();
    UIRect safe = ui.safeArea();
    std::vector<Shown> shown = ShownItems(ui, root, safe);
    ControlLayoutReport report;
    report.shown = int(shown.size());
    std::vector<std::string>& faults = report.faults;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        if (!Encloses(safe, a.rect))
            faults.push_back(fmt::format("'{}' {} leaves the safe area {}", a.object->path(),
                                         Describe(a.rect), Describe(safe)));
        if (a.covering)
            faults.push_back(fmt::format("'{}' {} is under '{}' {}", a.object->path(),
                                         Describe(a.rect), a.covering->object().path(),
                                         Describe(a.covering->rectTransform()->screenRect())));
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            if (IsWithin(*a.object, *b.object) || IsWithin(*b.object, *a.object) ||
                !Overlap(a.rect, b.rect))
                continue;
            faults.push_back(fmt::format("'{}' {} overlaps '{}' {}", a.object->path(),
                                         Describe(a.rect), b.object->path(), Describe(b.rect)));
        }
    }
    return report;
}

}  // namespace engine
