! Prints reference cases of the edit descriptors Iw, Fw.d, Gw.d, Ew.d and Aw as written
! by this compiler's run-time library for default (single-precision) reals.
!
! One case per line:
!   <descriptor> <value> |<field>|
! where <value> is the real's bit pattern as 8 hexadecimal digits (so the value is exact),
! the integer in decimal, or, for Aw, the text between bars. Values are built from bit
! patterns and a fixed pseudo-random sequence, so every run prints the same table.
program gen_format_cases
  implicit none
  integer(8) :: seed = 88172645463325252_8
  character(len=8), parameter :: fdesc(*) = [character(len=8) :: &
       'F1.0', 'F2.0', 'F3.0', 'F6.0', 'F2.1', 'F3.1', 'F4.1', 'F5.1', &
       'F4.2', 'F5.2', 'F4.3', 'F5.3', 'F6.3', 'F7.4', 'F8.4', &
       'F8.5', 'F9.5', 'F10.5', 'F8.6', 'F9.6', 'F10.6', 'F10.7', 'F11.7', &
       'F13.8', 'F14.7']
  character(len=8), parameter :: gdesc(*) = [character(len=8) :: &
       'G14.7', 'G13.6', 'G15.7', 'G12.5', 'G10.3', 'G9.2', 'G8.1', 'G5.2', 'G6.2', 'G11.7']
  character(len=8), parameter :: edesc(*) = [character(len=8) :: &
       'E15.7', 'E13.7', 'E10.3', 'E7.1']
  integer :: i, j, k, n, w, d
  real :: x

  ! Iw: every width the programs use, digit-count boundaries, the 32-bit limits, random.
  do w = 1, 12
    call emit_int(w, 0)
    n = 1
    do k = 1, 9
      call emit_int(w, n - 1)
      call emit_int(w, n)
      call emit_int(w, -n)
      call emit_int(w, -(n - 1))
      n = n * 10
    end do
    call emit_int(w, huge(n))
    call emit_int(w, -huge(n) - 1)
    do k = 1, 6
      call emit_int(w, int(modulo(next_rand(), 4294967296_8) - 2147483648_8))
      call emit_int(w, int(modulo(next_rand(), 200001_8)) - 100000)
    end do
  end do

  ! Aw: longer and shorter than the text, empty text, trailing and leading blanks.
  do w = 1, 10
    call emit_text(w, 'O')
    call emit_text(w, 'Fe')
    call emit_text(w, 'abcdef')
    call emit_text(w, 'Sr2 Ti O3 ')
    call emit_text(w, ' x')
    call emit_text(w, '')
  end do

  ! Fw.d
  do i = 1, size(fdesc)
    call parse_desc(fdesc(i), w, d)
    call common_values(fdesc(i))
    ! Exact ties at d decimals are the odd multiples of 2**-(d+1).
    do k = 1, 79, 2
      call emit_pm(fdesc(i), real(k, 8) / 2.0_8**(d + 1))
    end do
    do k = 1, 8
      call emit_pm(fdesc(i), real(2 * int(modulo(next_rand(), 2000000_8)) + 1, 8) &
                   / 2.0_8**(d + 1))
    end do
    ! Half a unit of the last decimal (rounds to zero or to one unit) and the largest
    ! value that fits, each with its float neighbours.
    call emit_around(fdesc(i), 0.5_8 * 10.0_8**(-d), 3)
    call emit_around(fdesc(i), 10.0_8**(w - d - 1) - 0.5_8 * 10.0_8**(-d), 3)
    call emit_around(fdesc(i), -(10.0_8**(w - d - 2) - 0.5_8 * 10.0_8**(-d)), 3)
    call emit_around(fdesc(i), 10.0_8**(w - d - 2) - 0.5_8 * 10.0_8**(-d), 3)
    do k = -8, 8, 2
      call emit_around(fdesc(i), 10.0_8**k, 1)
    end do
    call random_values(fdesc(i), 25)
  end do

  ! Gw.d
  do i = 1, size(gdesc)
    call parse_desc(gdesc(i), w, d)
    call common_values(gdesc(i))
    ! The limits of the fixed form, 10**j * (1 - 0.5 * 10**-d) for j = -1 .. d, and the
    ! powers of ten, with their float neighbours, both signs.
    do j = -1, d
      call emit_around(gdesc(i), 10.0_8**j * (1.0_8 - 0.5_8 * 10.0_8**(-d)), 5)
      call emit_around(gdesc(i), -10.0_8**j * (1.0_8 - 0.5_8 * 10.0_8**(-d)), 2)
      call emit_around(gdesc(i), 10.0_8**j, 2)
    end do
    do k = -45, 38, 3
      call emit_around(gdesc(i), 10.0_8**k, 1)
    end do
    ! Ties at d significant digits: n + 0.5 with n of d digits, and odd multiples of
    ! small powers of two.
    do k = 1, 12
      x = real(10.0_8**(d - 1) + real(modulo(next_rand(), int(9 * 10**min(d - 1, 8), 8)), 8) &
               + 0.5_8)
      call emit_real(gdesc(i), x)
    end do
    do k = 1, 39, 2
      call emit_pm(gdesc(i), real(k, 8) / 2.0_8**(d + 1))
    end do
    call random_values(gdesc(i), 40)
  end do

  ! Ew.d
  do i = 1, size(edesc)
    call common_values(edesc(i))
    do k = -45, 38, 2
      call emit_around(edesc(i), 10.0_8**k, 1)
    end do
    call random_values(edesc(i), 25)
  end do

contains

  ! Next number of a fixed xorshift sequence (non-negative).
  integer(8) function next_rand()
    seed = ieor(seed, ishft(seed, 13))
    seed = ieor(seed, ishft(seed, -7))
    seed = ieor(seed, ishft(seed, 17))
    next_rand = iand(seed, huge(seed))
  end function

  real function from_bits(b)
    integer, intent(in) :: b
    from_bits = transfer(b, 1.0)
  end function

  subroutine parse_desc(desc, w, d)
    character(*), intent(in) :: desc
    integer, intent(out) :: w, d
    integer :: p
    p = index(desc, '.')
    read (desc(2:p - 1), *) w
    read (desc(p + 1:), *) d
  end subroutine

  subroutine emit_real(desc, v)
    character(*), intent(in) :: desc
    real, intent(in) :: v
    character(len=80) :: f
    f = '(A,1X,Z8.8,1X,"|",' // trim(desc) // ',"|")'
    write (*, f) trim(desc), v, v
  end subroutine

  ! The value and its negative.
  subroutine emit_pm(desc, v)
    character(*), intent(in) :: desc
    real(8), intent(in) :: v
    call emit_real(desc, real(v))
    call emit_real(desc, -real(v))
  end subroutine

  ! The float nearest to v and its n neighbours on each side.
  subroutine emit_around(desc, v, n)
    character(*), intent(in) :: desc
    real(8), intent(in) :: v
    integer, intent(in) :: n
    integer :: b, m
    b = transfer(real(v), 1)
    do m = -n, n
      call emit_real(desc, from_bits(b + m))
    end do
  end subroutine

  subroutine emit_int(w, v)
    integer, intent(in) :: w, v
    character(len=80) :: f
    character(len=8) :: desc
    write (desc, '("I",I0)') w
    f = '(A,1X,I0,1X,"|",' // trim(desc) // ',"|")'
    write (*, f) trim(desc), v, v
  end subroutine

  subroutine emit_text(w, t)
    integer, intent(in) :: w
    character(*), intent(in) :: t
    character(len=80) :: f
    character(len=8) :: desc
    write (desc, '("A",I0)') w
    f = '(A,1X,"|",A,"|",1X,"|",' // trim(desc) // ',"|")'
    write (*, f) trim(desc), t, t
  end subroutine

  ! Zero of both signs, infinities, NaN, the extremes of the float range, simple values.
  subroutine common_values(desc)
    character(*), intent(in) :: desc
    call emit_real(desc, from_bits(0))
    call emit_real(desc, from_bits(ibset(0, 31)))
    call emit_real(desc, from_bits(int(z'7F800000')))
    call emit_real(desc, from_bits(ior(ibset(0, 31), int(z'7F800000'))))
    call emit_real(desc, from_bits(int(z'7FC00000')))
    call emit_real(desc, from_bits(int(z'7F7FFFFF')))
    call emit_real(desc, from_bits(int(z'00000001')))
    call emit_real(desc, from_bits(int(z'00800000')))
    call emit_real(desc, from_bits(ior(ibset(0, 31), int(z'007FFFFF'))))
    call emit_pm(desc, 1.0_8)
    call emit_pm(desc, 0.5_8)
    call emit_pm(desc, 2.5_8)
    call emit_pm(desc, 0.1_8)
    call emit_pm(desc, 0.05_8)
    call emit_pm(desc, 3.14159265_8)
    call emit_pm(desc, 5.431_8)
    call emit_pm(desc, 90.0_8)
    call emit_pm(desc, 123.456_8)
    call emit_pm(desc, 0.333333333_8)
  end subroutine

  ! Random floats: any bit pattern with a magnitude between about 1e-9 and 1e10, and
  ! decimals of up to six digits such as the programs read from their input.
  subroutine random_values(desc, n)
    character(*), intent(in) :: desc
    integer, intent(in) :: n
    integer :: m, e, b
    do m = 1, n
      e = 97 + int(modulo(next_rand(), 64_8))
      b = ior(ishft(e, 23), int(modulo(next_rand(), 8388608_8)))
      if (modulo(next_rand(), 2_8) == 1) b = ibset(b, 31)
      call emit_real(desc, from_bits(b))
      call emit_pm(desc, real(modulo(next_rand(), 1000000_8), 8) &
                   / 10.0_8**modulo(next_rand(), 8_8))
    end do
  end subroutine

end program gen_format_cases
