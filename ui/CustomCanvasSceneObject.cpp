#include "ui/CustomCanvasSceneObject.h"

#include <typeinfo>

#include "engine/TypeName.h"

namespace fk {

void CustomCanvasSceneObject::OnScreenInit(const std::vector<std::string>&) { EnableDisableObject(true); }
void CustomCanvasSceneObject::OnScreenPause() { EnableDisableObject(false); }
void CustomCanvasSceneObject::OnScreenResume() { EnableDisableObject(true); }
void CustomCanvasSceneObject::OnScreenClose() { EnableDisableObject(false); }

std::string CustomCanvasSceneObject::ScreenName() const { return engine::ShortTypeName(typeid(*this)); }

} // namespace fk
