// Mac-to-UNC path conversion over the output of `mount` and `mnthome`.
#include "model/MacToUnc.h"

#include <vector>

#include "model/popen.h"

namespace {

// The runner of the path conversion; its 2 MiB buffer is taken once, at load.
class popen l_popen;

const std::string kVolumesPrefix = "/Volumes/";

// Position of " on VOLUME" in a mount-table line where VOLUME is the whole
// mount point, that is followed by the options " (" or by the end of the line,
// so that /Volumes/Share never takes the line of /Volumes/Share-1; npos when
// the line has no such text.
std::string::size_type find_mount_point(const std::string& line, const std::string& volume) {
    const std::string needle = " on " + volume;
    for (std::string::size_type at = line.find(needle); at != std::string::npos;
         at = line.find(needle, at + 1)) {
        const std::string::size_type end = at + needle.size();
        if (end == line.size() || line.compare(end, 2, " (") == 0) {
            return at;
        }
    }
    return std::string::npos;
}

void build_unc(const std::string& server, const std::string& share, const std::string& rest,
               std::string& result) {
    std::string unc = "\\\\" + server + "\\" + share + rest;
    for (char& c : unc) {
        if (c == '/') {
            c = '\\';
        }
    }
    result = unc;
}

}  // namespace

void converrt_mac2unc_path(std::string& path) {
    if (path.compare(0, kVolumesPrefix.size(), kVolumesPrefix) != 0) {
        return;
    }
    const std::string::size_type slash = path.find('/', kVolumesPrefix.size());
    if (slash == std::string::npos || slash == kVolumesPrefix.size()) {
        return;  // names a volume itself, or no volume at all
    }
    const std::string volume = path.substr(0, slash);

    uint32 size = 0;
    const char* output = l_popen.get_buff("mount", size);
    if (size == 0) {
        return;
    }
    // Complete lines only: a last piece without its line feed is not read.
    const std::string table(output);
    std::string::size_type begin = 0;
    for (std::string::size_type end = table.find('\n'); end != std::string::npos;
         begin = end + 1, end = table.find('\n', begin)) {
        const std::string line = table.substr(begin, end - begin);
        if (find_mount_point(line, volume) == std::string::npos) {
            continue;
        }
        if (line.compare(0, 4, "afp_") == 0) {
            afp2unc_path(line, volume, path, path);
        } else {
            smb2unc_path(line, volume, path, path);
        }
        return;
    }
}

void smb2unc_path(std::string line, std::string volume, std::string path, std::string& result) {
    const std::string::size_type at = line.find('@');
    if (at == std::string::npos) {
        return;  // not a server mount, such as /dev/disk1s2 on /Volumes/USB
    }
    line.erase(0, at + 1);
    // The server ends at its port or at the share.
    const std::string::size_type server_end = line.find_first_of(":/");
    if (server_end == std::string::npos) {
        return;
    }
    const std::string server = line.substr(0, server_end);
    const std::string::size_type share_begin = line.find('/');
    if (share_begin == std::string::npos) {
        return;
    }
    line.erase(0, share_begin + 1);
    const std::string::size_type share_end = find_mount_point(line, volume);
    if (share_end == std::string::npos) {
        return;
    }
    build_unc(server, line.substr(0, share_end), path.substr(volume.size()), result);
}

void afp2unc_path(std::string /*line*/, std::string volume, std::string path, std::string& result) {
    // The volume name is the user's: it goes to mnthome as one argument and
    // never through a shell.
    uint32 size = 0;
    const std::string answer = l_popen.get_buff({"mnthome", "-x", volume}, size);

    static const std::string kShareTag = "The sharepoint (";
    static const std::string kServerTag = "AFP Server Name: ";
    const std::string::size_type share_begin = answer.find(kShareTag);
    if (share_begin == std::string::npos) {
        return;
    }
    const std::string::size_type share_end = answer.find(')', share_begin + kShareTag.size());
    if (share_end == std::string::npos) {
        return;
    }
    const std::string::size_type server_begin = answer.find(kServerTag);
    if (server_begin == std::string::npos) {
        return;
    }
    const std::string::size_type server_end = answer.find('\n', server_begin + kServerTag.size());
    if (server_end == std::string::npos) {
        return;
    }
    const std::string share =
        answer.substr(share_begin + kShareTag.size(), share_end - share_begin - kShareTag.size());
    const std::string server = answer.substr(server_begin + kServerTag.size(),
                                             server_end - server_begin - kServerTag.size());
    build_unc(server, share, path.substr(volume.size()), result);
}
