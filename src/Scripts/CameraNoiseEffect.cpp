/*
 * Copies the camera's image to its destination, through the noise material when there is one.
 */
#include "Scripts/CameraNoiseEffect.h"

#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

using namespace engine;

ENGINE_REGISTER(CameraNoiseEffect) { t.Field("noiseMaterial", &CameraNoiseEffect::noiseMaterial); }

void CameraNoiseEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    if (noiseMaterial.exists()) {
        Graphics::Blit(source, destination, *noiseMaterial);
    } else {
        // The plain copy is still needed, as otherwise nothing here would write the image to the
        // destination.
        Graphics::Blit(source, destination);
    }
}
