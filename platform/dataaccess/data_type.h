#pragma once

namespace dataaccess {

// Types of result columns, as the access layer names them.
enum class DataType {
    Unknown,
    SByte,         // signed 8-bit integer
    Int16,         // signed 16-bit integer
    Int32,         // signed 32-bit integer
    BCD,           // narrow exact decimal
    FmtBCD,        // wide exact decimal
    Double,        // 64-bit floating point
    DateTime,      // date-time as the driver delivers it
    DateTimeStamp, // date-time stamp
    String,
    Blob,
};

}
