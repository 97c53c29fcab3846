// Names of the host's own IDs that resource files may use instead of numbers.
#include "core/HostIDNames.h"

#include "HostIDs.h"

namespace pagehost {

const std::map<std::string, uint32_t>& HostIDNames() {
    static const std::map<std::string, uint32_t> names = {
        {"kDocBoss", kDocBoss},
        {"kSessionBoss", kSessionBoss},
        {"kApplicationBoss", kApplicationBoss},
        {"kWorkspaceBoss", kWorkspaceBoss},
        {"kUtilsBoss", kUtilsBoss},
        {"IID_IK2SERVICEPROVIDER", IID_IK2SERVICEPROVIDER},
        {"IID_IRESPONDER", IID_IRESPONDER},
        {"IID_IDOCUMENT", IID_IDOCUMENT},
    };
    return names;
}

}  // namespace pagehost
