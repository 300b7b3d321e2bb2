// The error numbers of the database engine, as a Basic client knows them.
#pragma once

#include <cstdint>
#include <string>

namespace dao {

inline constexpr int32_t daoUpdateWithoutAddNew = 3020;
inline constexpr int32_t daoNoCurrentRecord = 3021;
inline constexpr int32_t daoNotUpdatable = 3027;
inline constexpr int32_t daoFileNotFound = 3024;
inline constexpr int32_t daoTableInUse = 3045;
inline constexpr int32_t daoSyntaxError = 3075;
inline constexpr int32_t daoNoSuchTable = 3078;
inline constexpr int32_t daoNoInstallableISAM = 3170;
inline constexpr int32_t daoItemNotFound = 3265;
inline constexpr int32_t daoNotSupported = 3251;
inline constexpr int32_t daoUnrecognizedFormat = 3274;
inline constexpr int32_t daoNotADatabase = 3343;
inline constexpr int32_t daoObjectClosed = 3420;

// Raises the error with its description, which names what it is about.
[[noreturn]] void RaiseDaoError(int32_t number, const std::string &about);

}  // namespace dao
