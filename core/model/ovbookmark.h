#ifndef OVBOOKMARK_H
#define OVBOOKMARK_H

#endif
