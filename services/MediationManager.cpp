#include "services/MediationManager.h"

namespace fk {

void MediationManager::Init() { ServiceCalls::Instance().Record("MediationManager", "Init"); }

} // namespace fk
