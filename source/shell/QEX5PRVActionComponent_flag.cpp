// The process-wide flag of the save-without-preview action.
#include "shell/QEX5PRVActionComponent.h"

bool QEX5PRVActionComponent::m_save_wo_preview = false;
