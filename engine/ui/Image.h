#pragma once

#include "engine/reflect/Enum.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_ENUM(ImageType, int, Simple, Filled);
ENGINE_ENUM(FillMethod, int, Horizontal, Vertical, Radial360);

// A coloured rectangle, optionally textured with a sprite (a texture resource, shown whole).
// A filled image shows `fillAmount` of itself: from the left or right edge (Horizontal, origin
// 0 or 1), from the bottom or top edge (Vertical, origin 0 or 1), or clockwise from twelve
// o'clock (Radial360; fillOrigin is not used). Hit testing always uses the whole rect.
class Image : public Graphic {
public:
    AssetRef<Texture> sprite;
    // Named so: "type" names the component in content files.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;

    // [0 … 1] values outside are clamped.
    float fillAmount() const;
    void SetFillAmount(float amount);

    void Draw(DrawList2D& list, const UIRect& screenRect, float scaleFactor,
              Color color) const override;

    static void Reflect(TypeBuilder<Image>& type);

private:
    float m_fillAmount = 1.0f;
};

}  // namespace engine
