/*
 * Turns an image component into at most one quad on the draw list. Draw starts from the full
 * screen rect; a linear fill then shrinks the quad on the CPU, while a radial fill keeps it whole
 * and passes the amount along with it. Nothing is queued for a fully transparent colour or an
 * empty fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/DrawList2D.h"

namespace engine {
namespace {

// Cuts a linear fill out of the quad itself, so both origins of either axis work.
void CutLinearFill(DrawQuad& quad, FillMethod method, bool fromFarEdge, float amount) {
    if (method == FillMethod::Horizontal) {
        // Rect and uv lose the same fraction, so the sprite is cropped, not squeezed. A width of
        // 200 at amount 0.25 cuts 150; from the far edge x also moves by 150, which leaves the
        // right 50.
        float cut = quad.rect.width * (1.0f - amount);
        float uvCut = quad.uv.width * (1.0f - amount);
        if (fromFarEdge) {
            quad.rect.x += cut;
            quad.uv.x += uvCut;
        }
        quad.rect.width -= cut;
        quad.uv.width -= uvCut;
        return;
    }
    // Window y grows downwards: filling from the bottom keeps the lower part.
    float cut = quad.rect.height * (1.0f - amount);
    float uvCut = quad.uv.height * (1.0f - amount);
    if (!fromFarEdge) {
        quad.rect.y += cut;
        quad.uv.y += uvCut;
    }
    quad.rect.height -= cut;
    quad.uv.height -= uvCut;
}

}  // namespace

float Image::fillAmount() const {
    // Clamped on reading too, because Reflect binds m_fillAmount directly and a value set that way
    // does not pass through SetFillAmount.
    return std::clamp(m_fillAmount, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(DrawList2D& list, const UIRect& screenRect, float, Color drawColor) const {
    if (drawColor.a <= 0.0f) return;
    DrawQuad quad;
    quad.rect = {screenRect.x, screenRect.y, screenRect.width, screenRect.height};
    quad.color = drawColor;
    quad.texture = sprite.get();
    if (imageType == ImageType::Filled) {
        float amount = fillAmount();
        if (amount <= 0.0f) return;
        if (fillMethod == FillMethod::Radial360) {
            quad.fill = QuadFill::Radial;
            quad.fillAmount = amount;
        } else {
            // An origin other than 1 counts as 0: left for Horizontal, bottom for Vertical.
            CutLinearFill(quad, fillMethod, fillOrigin == 1, amount);
        }
    }
    list.AddQuad(quad);
}

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Name("Image");
    ReflectGraphic(type);
    type.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::m_fillAmount)
        .Method("SetFillAmount", &Image::SetFillAmount, "amount");
}

}  // namespace engine
