// Mac-to-UNC paths: a file on a file-server volume that the Mac has mounted
// under /Volumes is named in the description by the UNC form of its network
// path: two backslashes, the server, a backslash, the share, then the path
// inside the share, with every "/" turned into a backslash.
//
// The mount table comes from the output of `mount`; the server and share of an
// AFP volume from the output of `mnthome -x VOLUME`. Both commands run through
// one static command runner, synchronously, on the host thread that delivers
// the save signal. All texts are UTF-8 byte strings.
#pragma once

#include <string>

// Replaces `path` by its UNC form when it lies on a mounted server volume.
// Leaves it exactly as it was when it does not begin with "/Volumes/", names a
// volume itself (/Volumes/Share), or when the volume has no line in the mount
// table or its server and share cannot be read. A path outside /Volumes runs
// no command. The volume is /Volumes/NAME up to the next "/"; its line is the
// first complete line of the mount table whose mount point is exactly the
// volume. A line that begins "afp_" is an AFP mount, any other an SMB mount.
void converrt_mac2unc_path(std::string& path);

// Writes into `result` the UNC form of `path` on the SMB mount of `line`, read
// as "//user@server[:port]/share on VOLUME (...)"; `result` stays unchanged
// when the line cannot be read that way.
void smb2unc_path(std::string line, std::string volume, std::string path, std::string& result);

// Asks `mnthome -x VOLUME` for the server and share of the AFP volume and
// writes the UNC form of `path` into `result`; `result` stays unchanged when
// the answer lacks "The sharepoint (SHARE)" or the line "AFP Server Name:
// SERVER". The volume reaches mnthome as one argument that no shell reads.
// `line` only chose this way and is not read.
void afp2unc_path(std::string line, std::string volume, std::string path, std::string& result);
