// The command codes of the development windows: each named command of the
// keyboard command table is a negative code, a typed character its own
// code; the manager's own codes lie below them.
#pragma once

#include <cstdint>

constexpr int32_t CMD_WI = -1, CMD_QT = -3, CMD_ER = -4, CMD_TB = -5, CMD_BT = -6, CMD_EP = -7, CMD_UC = -8,
                  CMD_DC = -9, CMD_RC = -10, CMD_LC = -11, CMD_US = -12, CMD_DS = -13, CMD_RS = -14,
                  CMD_LS = -15, CMD_UL = -16, CMD_DL = -17, CMD_RL = -18, CMD_LL = -19, CMD_HO = -20,
                  CMD_CT = -21, CMD_PT = -22, CMD_IN = -23, CMD_II = -24, CMD_DI = -25, CMD_DP = -26,
                  CMD_DB = -27, CMD_RD = -28, CMD_TG = -29, CMD_DK = -30, CMD_OP = -31, CMD_CP = -32,
                  CMD_MV = -33, CMD_FD = -34, CMD_BK = -35, CMD_ZM = -36, CMD_SC = -37, CMD_RP = -38,
                  CMD_NX = -39, CMD_PV = -40, CMD_RT = -41, CMD_RA = -42, CMD_ED = -43, CMD_TC = -44,
                  CMD_NB = -45, CMD_NS = -46, CMD_FX = -51, CMD_LN = -52, CMD_JP = -55, CMD_LW = -68,
                  CMD_RW = -69, CMD_DD = -80, CMD_DH = -81, CMD_BH = -82, CMD_BP = -83, CMD_AB = -84,
                  CMD_HT = -85, CMD_TH = -86, CMD_RM = -87, CMD_CB = -88, CMD_PR = -89, CMD_TL = -92,
                  CMD_UA = -93, CMD_AO = -94, CMD_DO = -95, CMD_GL = -96, CMD_CH = -97, CMD_PU = -99,
                  CMD_PA = -100, CMD_TO = -101, CMD_MO = -102, CMD_MA = -109, CMD_RZ = -110, CMD_AC = -111,
                  CMD_SA = -112, CMD_OF = -113, CMD_FS = -114, CMD_FA = -115, CMD_TT = -116, CMD_FT = -117,
                  CMD_PL = -118;
// window size steps, which have no names
constexpr int32_t CMD_ROWSLESS = -1012, CMD_ROWSMORE = -1013, CMD_COLSMORE = -1014, CMD_COLSLESS = -1015;
// function key n (F1 is 1) is CMD_FKEY - n
constexpr int32_t CMD_FKEY = -256;
// input that closed, and a code sent to a given window
constexpr int32_t CMD_CLOSEDINPUT = -87021, CMD_TOWINDOW = -87027;
