/* Control ids of the scaling dialog. */
#define IDD_SCALE       2400
/* The ids below count up from this one: changing it moves them all, IDC_ENABLE being 2401+6 =
   2407. */
#define IDC_BASE        2401
#define IDC_TAGNAME     IDC_BASE
#define IDC_RAWLO       (IDC_BASE+1)
#define IDC_RAWHI       (IDC_BASE+2)
#define IDC_ENGLO       (IDC_BASE+3)
#define IDC_ENGHI       (IDC_BASE+4)
#define IDC_DEADBAND    (IDC_BASE+5)
#define IDC_ENABLE      (IDC_BASE+6)
