// The method table of every COM interface object the program hands out: 256
// thunks, thunk N forwarding a call of slot N to entry N of the object's own
// method table (the record's second word), under the Windows x64 convention.
//
// A thunk keeps no frame of its own while the method runs: the caller's
// return address waits in a call record of this thread, so the method finds
// the object in RCX, its other register arguments in RDX, R8, R9 and XMM1-3,
// and its fifth and later arguments on the stack exactly where the caller put
// them, whatever the slot's signature.  The method's RAX and XMM0 reach the
// caller untouched.

#include "state/tlsblock_win32.inc"

        .set    COMSLOTS, 256
        .set    COMCALLDEPTH, 512
        .set    RECORDSIZE, 32

        // This thread's call records (the top, comcalltop, is the core's, so
        // that recovery points keep it).
        .section .tls$,"dw"
        .p2align 4
comcallstack:
        .zero   COMCALLDEPTH * RECORDSIZE

        .text
        .globl  comcall_stack
        .p2align 4
comcall_stack:
        tlsblock
        leaq    comcallstack@SECREL32(%r11), %rax
        ret

        // Thunk N: the slot in EAX (volatile, never an argument), then the
        // common body.  Each thunk takes 16 bytes.
        .p2align 4
comthunks:
        .set    n, 0
        .rept   COMSLOTS
        movl    $n, %eax
        jmp     comthunk_common
        .p2align 4
        .set    n, n + 1
        .endr

        .section .rdata,"dr"
        .p2align 3
        .globl  com_thunk_table
com_thunk_table:
        .set    n, 0
        .rept   COMSLOTS
        .quad   comthunks + 16 * n
        .set    n, n + 1
        .endr

        // The common body.  At entry [rsp] holds the caller's return address,
        // above it the home area of the four register arguments and the
        // further arguments.  The body uses only RAX, R10 and R11 (volatile,
        // never arguments) and touches no argument register, floating-point
        // register or home slot, so the method finds them as the caller left
        // them; until the return address leaves the stack the body is a leaf
        // as the unwinder sees it.
        .text
        .p2align 4
comthunk_common:
        tlsblock
        movq    comcalltop@SECREL32(%r11), %r10
        cmpq    $COMCALLDEPTH, %r10
        jae     comcall_overflow
        incq    comcalltop@SECREL32(%r11)
        shlq    $5, %r10                // RECORDSIZE
        leaq    comcallstack@SECREL32(%r11,%r10), %r10
        movl    %eax, 24(%r10)          // slot
        movq    %rcx, 16(%r10)          // object
        movq    8(%rcx), %r11           // the kind's table
        movq    (%r11,%rax,8), %rax
        movq    %rax, 8(%r10)           // method
        popq    %r11                    // the caller's return address into the record
        movq    %r11, (%r10)
        call    *%rax

        // Back from the method with the stack as the caller left it after its
        // call: the record gives the return address, RAX and XMM0 the result.
        tlsblock
        decq    comcalltop@SECREL32(%r11)
        movq    comcalltop@SECREL32(%r11), %r10
        shlq    $5, %r10
        pushq   comcallstack@SECREL32(%r11,%r10)
        ret

        // Every record in use: fatal error 230, reported as though the caller
        // had called here (its return address is still on the stack).
        .p2align 4
        .def    comcall_overflow; .scl 3; .type 32; .endef
        .seh_proc comcall_overflow
comcall_overflow:
        subq    $40, %rsp
        .seh_stackalloc 40
        .seh_endprologue
        call    comcall_full
        int3
        .seh_endproc
