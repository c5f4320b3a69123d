#include "services/MediationManager.h"
