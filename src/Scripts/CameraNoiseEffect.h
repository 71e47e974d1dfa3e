#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

// Passes its camera's finished image through a noise material; without one, unchanged.
class CameraNoiseEffect : public engine::Behaviour {
    ENGINE_OBJECT(CameraNoiseEffect, engine::Behaviour)
public:
    engine::Ref<engine::Material> noiseMaterial;

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
};
