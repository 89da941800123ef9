// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrnoReason.h"

#include <cerrno>

namespace kestrune {

std::string ErrnoReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "没有权限";
    case EROFS:
      return "文件系统是只读的";
    case ENOSPC:
    case EDQUOT:
      return "磁盘已满";
    case EFBIG:
      return "文件超过了大小限制";
    case ENOENT:
      return "文件或文件夹不存在";
    case ELOOP:
      return "符号链接太多";
    case EIO:
      return "读写磁盘时出错";
    case ENOTDIR:
      return "路径中有一部分不是文件夹";
    case EISDIR:
      return "它是一个文件夹";
    case ENAMETOOLONG:
      return "文件名太长";
    case EMFILE:
    case ENFILE:
      return "打开的文件太多";
    case ENOMEM:
      return "内存不足";
    case EBUSY:
    case ETXTBSY:
      return "文件正被占用";
    case EXDEV:
      return "不能跨文件系统改名";
    case ENOSYS:
    case EOPNOTSUPP:
      return "文件系统不支持这个操作";
    case EINVAL:
      return "文件系统不接受这个文件名或操作";
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
      return "网络文件系统没有响应";
    case ENXIO:
    case ENODEV:
      return "设备不存在";
    case EAGAIN:
    case EINTR:
      return "操作被打断，请再试一次";
    default:
      return "系统错误 " + std::to_string(error);
  }
}

}  // namespace kestrune
